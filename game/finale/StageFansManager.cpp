/*
 * Turns the popularity reached into a number of fan groups and shows that many from the front of
 * the list. List order therefore decides which groups appear first.
 */
#include "game/finale/StageFansManager.h"

#include "engine/data/DataRegistry.h"
#include "game/character/CharacterPopularity.h"
#include "game/core/ComponentExtensions.h"
#include "game/core/InGameEvents.h"
#include "game/finale/StageFanGroup.h"

#include <algorithm>
#include <cmath>

namespace encore {

void StageFansManager::Register(DataRegistry& r) {
    r.Component<StageFansManager>("StageFansManager").Field("_fanGroups", &StageFansManager::_fanGroups);
}

void StageFansManager::OnCreate() { InGameEvents::Subscribe(this); }
void StageFansManager::OnDestroy() { InGameEvents::Dispose(this); }

int StageFansManager::GroupsToShow(int popularityValue, int popularityMax, int groupCount) {
    if (popularityMax <= 0 || groupCount <= 0) return 0;
    // Both values are converted before dividing, as integer division would give 0 for anything
    // below the maximum.
    const float r = static_cast<float>(popularityValue) / static_cast<float>(popularityMax);
    // For 70 of 100 and 5 groups, 3.5 is floored to 3. A value of 130 gives 6, which the clamp
    // cuts to 5.
    const int n = static_cast<int>(std::floor(r * static_cast<float>(groupCount)));
    return std::clamp(n, 0, groupCount);
}

void StageFansManager::ActivateGroupsByPopularity() {
    const int n = GroupsToShow(CharacterPopularity::CurrentPopularityValue, CharacterPopularity::StackValueMax(),
                               static_cast<int>(_fanGroups.size()));
    for (int i = 0; i < n; ++i) {
        // A null entry still uses up its place in the count.
        if (StageFanGroup* group = _fanGroups[static_cast<std::size_t>(i)].Get()) group->ActivateFans();
    }
}

void StageFansManager::OnTriggerEvent(GameEventType eventType) {
    if (eventType == GameEventType::PlayerReachGoal) {
        // Popularity is read when the delay ends, not when the goal is reached.
        ComponentExtensions::ExecWithDelay(*this, kShowDelay, [this] { ActivateGroupsByPopularity(); });
    }
}

} // namespace encore
