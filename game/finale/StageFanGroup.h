// One block of audience places in the end area. When the level is built it borrows a fan for
// each place from the pool (hidden); at the goal a default group shows itself, and when the
// character stands on the stage every fan turns to face it.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/character/PopularityPhase.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"

#include <vector>

namespace encore {

class DataRegistry;
class Node;
class StageFan;

class StageFanGroup final : public Component, public IEventSubscribable<GameEventType> {
public:
    /// Seconds from PlayerReachGoal to showing a default group.
    static constexpr float kShowDelay = 0.5f;

    /// Places a borrowed fan on each place in child order (hidden); stops at the first place
    /// the pool has no fan for.
    void SpawnFans();
    /// Shows the ground and every placed fan, cheering.
    void ActivateFans();

    /// Fans placed by this group.
    const std::vector<Ref<StageFan>>& Fans() const { return _fans; }
    bool IsDefaultGroup() const { return _isDefaultGroup; }

    void OnTriggerEvent(GameEventType eventType) override;

    std::string_view TypeName() const override { return "StageFanGroup"; }
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    bool _isDefaultGroup = false;
    bool _isRandomPhase = false;
    PopularityPhase _fanPhase = PopularityPhase::Unknown;
    Ref<Node> _fanPositions;
    Ref<Node> _stageFinishPos;
    Ref<Node> _groundCollider;
    std::vector<Ref<StageFan>> _fans;
};

} // namespace encore
