// Shows the character model of the current popularity phase: its node's children are phase
// groups (child index = phase value) whose nodes are active only in their phase. A phase rise
// swaps 0.35 s late so the phase-up jump starts first; a fall or a skin load swaps at once.
#pragma once

#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/scene/Component.h"
#include "game/core/GameEventType.h"
#include "game/core/IEventSubscribable.h"

namespace encore {

class DataRegistry;

class CharPhaseModelChanger final : public Component, public IEventSubscribable<GameEventType> {
public:
    /// Seconds between a phase rise and the model swap.
    static constexpr float kPhaseUpDelay = 0.35f;

    /// Activates exactly the current phase's group members, then raises CharPhaseModelChanged.
    void ChangePhaseModel();

    void OnTriggerEvent(GameEventType eventType) override;

    std::string_view TypeName() const override { return "CharPhaseModelChanger"; }
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    Routine ChangePhaseModelWithDelay(float delay);

    RoutineHandle _phaseUpRoutine;
};

} // namespace encore
