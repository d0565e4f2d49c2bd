/*
 * Fills a block of places with pooled fans and reveals them later, driven by bus events.
 * StageLoaded fills _fans, which both the reveal and the turn towards the stage read, so it has to
 * come before them. The pool must already hold its fans by then, or the places stay empty.
 */
#include "game/finale/StageFanGroup.h"

#include "engine/data/DataRegistry.h"
#include "engine/scene/Node.h"
#include "game/core/ComponentExtensions.h"
#include "game/core/InGameEvents.h"
#include "game/core/TransformExtensions.h"
#include "game/finale/StageFan.h"
#include "game/finale/StageFanPool.h"

namespace encore {

void StageFanGroup::Register(DataRegistry& r) {
    r.Component<StageFanGroup>("StageFanGroup")
        .Field("_isDefaultGroup", &StageFanGroup::_isDefaultGroup)
        .Field("_isRandomPhase", &StageFanGroup::_isRandomPhase)
        .Field("_fanPhase", &StageFanGroup::_fanPhase)
        .Field("_fanPositions", &StageFanGroup::_fanPositions)
        .Field("_stageFinishPos", &StageFanGroup::_stageFinishPos)
        .Field("_groundCollider", &StageFanGroup::_groundCollider);
}

void StageFanGroup::OnCreate() { InGameEvents::Subscribe(this); }
void StageFanGroup::OnDestroy() { InGameEvents::Dispose(this); }

void StageFanGroup::OnTriggerEvent(GameEventType eventType) {
    switch (eventType) {
    case GameEventType::StageLoaded:
        SpawnFans();
        // The ground stays off together with the hidden fans until ActivateFans turns both on.
        if (Node* ground = _groundCollider.Get()) ground->SetActive(false);
        break;
    case GameEventType::PlayerReachGoal:
        // Groups without the default flag ignore the goal here; StageFansManager can show them by
        // calling ActivateFans itself.
        if (_isDefaultGroup) ComponentExtensions::ExecWithDelay(*this, kShowDelay, [this] { ActivateFans(); });
        break;
    case GameEventType::ReachStageFinishPos:
        if (Node* target = _stageFinishPos.Get()) {
            const Vec3 point = target->Position();
            for (const Ref<StageFan>& fan : _fans) {
                if (StageFan* f = fan.Get()) TransformExtensions::LookYToTarget(f->GetNode(), point);
            }
        }
        break;
    default: break;
    }
}

void StageFanGroup::SpawnFans() {
    StageFanPool* pool = StageFanPool::Instance();
    Node* places = _fanPositions.Get();
    if (!pool || !places) return;
    for (std::size_t i = 0; i < places->ChildCount(); ++i) {
        Node* place = places->Child(i);
        if (place->IsDestroyed()) continue;
        // Borrowing moves the fan out of the free container, so the next place gets a different
        // one.
        Node* fan = _isRandomPhase ? pool->GetRandom() : pool->GetByPhase(_fanPhase);
        if (!fan) break; // the colour is used up: the remaining places stay empty
        // The fan looks against the place's forward axis: a place pointing along +Z gives a fan
        // facing -Z.
        fan->SetPositionAndRotation(place->Position(), math::LookRotation(-place->Forward()));
        // _fans is what ActivateFans and the turn to the stage go through, so a node is recorded
        // just when it carries a StageFan.
        if (StageFan* stageFan = fan->GetComponent<StageFan>()) _fans.emplace_back(stageFan);
        fan->SetActive(false);
    }
}

void StageFanGroup::ActivateFans() {
    if (Node* ground = _groundCollider.Get()) ground->SetActive(true);
    for (const Ref<StageFan>& fan : _fans) {
        if (StageFan* f = fan.Get()) {
            f->GetNode().SetActive(true);
            f->SetCheeringAnimation();
        }
    }
}

} // namespace encore
