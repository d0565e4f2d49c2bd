// The fans that run behind the runner, one group per popularity phase (group i belongs to phase
// i): a group follows while the popularity phase is at least its own and drops back when the
// phase falls below it. The manager rides on the runner's carrier, so following fans keep pace
// with the run; it updates its groups before the first frame and on every phase change, and at
// the goal line every group drops back so the runner meets the finale alone.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"

#include <string_view>
#include <vector>

namespace encore {

class DataRegistry;
class FollowerGroup;

class FollowerGroupManager final : public Component, public IEventSubscribable<GameEventType> {
public:
    /// Groups up to the current phase follow (group 0 always does); the others drop back.
    void UpdateFollowers();
    /// Every group drops back.
    void EndAllFollowing();

    const std::vector<Ref<FollowerGroup>>& FollowerGroups() const { return _followerGroups; }

    void OnTriggerEvent(GameEventType eventType) override;

    std::string_view TypeName() const override { return "FollowerGroupManager"; }
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    std::vector<Ref<FollowerGroup>> _followerGroups;
    bool _atGoal = false;
};

} // namespace encore
