/*
 * Waits for the event that the character stands on its finish spot, then runs the show as a
 * routine. The subscription lasts from creation to destruction, and references that no longer
 * resolve are skipped, so a stage with missing pieces still plays the rest.
 */
#include "game/finale/GoalStage.h"

#include "engine/data/DataRegistry.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/routine/RoutineWaits.h"
#include "engine/scene/Node.h"
#include "game/core/InGameEvents.h"
#include "game/finale/StageSparkCannon.h"
#include "game/finale/StageSpeaker.h"

namespace encore {

void GoalStage::Register(DataRegistry& r) {
    r.Component<GoalStage>("GoalStage")
        .Field("_speakers", &GoalStage::_speakers)
        .Field("_sparkCannons", &GoalStage::_sparkCannons)
        .Field("_playerDisplay", &GoalStage::_playerDisplay);
}

void GoalStage::OnCreate() {
    InGameEvents::Subscribe(this);
    for (const Ref<Node>& display : _playerDisplay) {
        // Hidden here so that the show's last step has something to reveal, whatever state the
        // scene stored.
        if (Node* n = display.Get()) n->SetActive(false);
    }
}

void GoalStage::OnDestroy() { InGameEvents::Dispose(this); }

void GoalStage::OnTriggerEvent(GameEventType eventType) {
    if (eventType == GameEventType::ReachStageFinishPos) StartRoutine(*this, ShowRoutine());
}

Routine GoalStage::ShowRoutine() {
    // The wait suspends only this routine; afterwards speakers, cannons and displays all start in
    // the same frame.
    co_await WaitForSeconds(kShowDelay);
    for (const Ref<StageSpeaker>& speaker : _speakers) {
        if (StageSpeaker* s = speaker.Get()) s->Activate();
    }
    for (const Ref<StageSparkCannon>& cannon : _sparkCannons) {
        if (StageSparkCannon* c = cannon.Get()) {
            c->PlayConfetti();
            c->PlaySpark();
        }
    }
    for (const Ref<Node>& display : _playerDisplay) {
        if (Node* n = display.Get()) n->SetActive(true);
    }
}

} // namespace encore
