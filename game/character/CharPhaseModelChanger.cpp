/*
 * Swaps the visible character model to match the shared popularity phase. Skin loads and phase
 * falls swap at once, while a rise starts a routine that waits and then runs the same swap. The
 * phase is read when the swap runs, so a delayed one shows the phase current by then.
 */
#include "game/character/CharPhaseModelChanger.h"

#include "engine/data/DataRegistry.h"
#include "engine/routine/RoutineWaits.h"
#include "engine/scene/Node.h"
#include "game/character/CharacterPopularity.h"
#include "game/core/InGameEvents.h"

namespace encore {

void CharPhaseModelChanger::Register(DataRegistry& registry) {
    registry.Component<CharPhaseModelChanger>("CharPhaseModelChanger");
}

void CharPhaseModelChanger::OnCreate() { InGameEvents::Subscribe(this); }

void CharPhaseModelChanger::OnDestroy() { InGameEvents::Dispose(this); }

void CharPhaseModelChanger::OnTriggerEvent(GameEventType eventType) {
    switch (eventType) {
    case GameEventType::CharSkinLoaded:
    case GameEventType::PopularityPhaseDown:
        // Stops a swap still waiting from an earlier rise; left alone, it would run again later
        // and raise CharPhaseModelChanged a second time.
        StopRoutine(_phaseUpRoutine);
        ChangePhaseModel();
        break;
    case GameEventType::PopularityPhaseUp:
        // An inactive skin's changer keeps its groups as they are; it is refreshed on its load.
        if (GetNode().ActiveInHierarchy()) _phaseUpRoutine = StartRoutine(*this, ChangePhaseModelWithDelay(kPhaseUpDelay));
        break;
    default: break;
    }
}

void CharPhaseModelChanger::ChangePhaseModel() {
    const auto phase = static_cast<std::size_t>(CharacterPopularity::CurrentPopularityPhase);
    const Node& node = GetNode();
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        const Node* group = node.Child(i);
        // The group's children are toggled, not the group node itself. A phase value beyond the
        // last group leaves all of them inactive.
        for (std::size_t j = 0; j < group->ChildCount(); ++j) group->Child(j)->SetActive(i == phase);
    }
    InGameEvents::Trigger(GameEventType::CharPhaseModelChanged);
}

Routine CharPhaseModelChanger::ChangePhaseModelWithDelay(float delay) {
    co_await WaitForSeconds(delay);
    ChangePhaseModel();
}

} // namespace encore
