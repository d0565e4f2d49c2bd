// Decides at the goal how many fan groups are shown: the first floor(r x groups) of its list,
// r being the popularity value over its maximum.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"

#include <vector>

namespace encore {

class DataRegistry;
class StageFanGroup;

class StageFansManager final : public Component, public IEventSubscribable<GameEventType> {
public:
    /// Seconds from PlayerReachGoal to showing the groups.
    static constexpr float kShowDelay = 0.5f;

    /// floor(value / maximum x groupCount) in floating point, kept within 0..groupCount.
    static int GroupsToShow(int popularityValue, int popularityMax, int groupCount);
    /// Shows the first GroupsToShow groups for the current popularity.
    void ActivateGroupsByPopularity();

    void OnTriggerEvent(GameEventType eventType) override;

    std::string_view TypeName() const override { return "StageFansManager"; }
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    std::vector<Ref<StageFanGroup>> _fanGroups;
};

} // namespace encore
