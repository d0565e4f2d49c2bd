/*
 * Matches the number of following fan groups to the popularity phase. Groups are ordered by the
 * phase they need, and each phase change goes through the whole list again until the goal is
 * reached, which sends the groups back for good.
 */
#include "game/character/FollowerGroupManager.h"

#include "engine/data/DataRegistry.h"
#include "game/character/CharacterPopularity.h"
#include "game/character/FollowerGroup.h"
#include "game/core/InGameEvents.h"

namespace encore {

void FollowerGroupManager::Register(DataRegistry& registry) {
    registry.Component<FollowerGroupManager>("FollowerGroupManager")
        .Field("_followerGroups", &FollowerGroupManager::_followerGroups);
}

void FollowerGroupManager::OnCreate() { InGameEvents::Subscribe(this); }

// Applies the phase as it stands now; a later change arrives as PopularityPhaseChanged.
void FollowerGroupManager::OnStart() { UpdateFollowers(); }

void FollowerGroupManager::OnDestroy() { InGameEvents::Dispose(this); }

void FollowerGroupManager::OnTriggerEvent(GameEventType eventType) {
    switch (eventType) {
    case GameEventType::PopularityPhaseChanged:
        if (!_atGoal) UpdateFollowers();
        break;
    case GameEventType::PlayerReachGoal:
        // Set first, so that a phase change after the goal cannot call the fans back.
        _atGoal = true;
        EndAllFollowing();
        break;
    default: break;
    }
}

void FollowerGroupManager::UpdateFollowers() {
    const int phase = static_cast<int>(CharacterPopularity::CurrentPopularityPhase);
    for (std::size_t i = 0; i < _followerGroups.size(); ++i) {
        FollowerGroup* group = _followerGroups[i].Get();
        if (!group) continue;
        // Group i needs at least phase i: phase 1 with three groups keeps groups 0 and 1 and ends
        // group 2. The signed comparison lets a negative phase end them all.
        if (phase < static_cast<int>(i)) {
            group->EndFollowing();
        } else if (!group->IsFollowing()) {
            group->StartFollowing();
        }
    }
}

void FollowerGroupManager::EndAllFollowing() {
    for (const Ref<FollowerGroup>& g : _followerGroups) {
        if (FollowerGroup* group = g.Get()) group->EndFollowing();
    }
}

} // namespace encore
