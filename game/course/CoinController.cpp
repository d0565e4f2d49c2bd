#include "game/course/CoinController.h"

#include "engine/data/DataRegistry.h"
#include "engine/data/TemplatePool.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/routine/RoutineWaits.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "engine/tween/NodeTweens.h"
#include "game/audio/GameSounds.h"
#include "game/core/InGameEvents.h"
#include "game/core/LayerNo.h"

namespace encore {

void CoinController::Register(DataRegistry& registry) {
    registry.Component<CoinController>("CoinController")
        .Field("Collider", &CoinController::Collider)
        .Field("_coinMesh", &CoinController::_coinMesh)
        .Field("_pickedEffect", &CoinController::_pickedEffect);
}

void CoinController::OnCreate() {
    // Taken before any tween touches the mesh, so this is the pose a reused coin can return to.
    if (Node* mesh = _coinMesh.Get()) {
        _meshPosition = mesh->LocalPosition();
        _meshRotation = mesh->LocalRotation();
    }
}

void CoinController::OnStart() {
    StartIdleSpin();
    // A pick spawns its sparkle under the coin's parent: the parent has room for the pool's
    // sparkles, so a pick-up frame allocates nothing.
    if (Node* parent = GetNode().Parent()) parent->ReserveChildren(parent->ChildCount() + kSparklesUnderParent);
}

// A picked coin the pool hands out again has started already: it gets its built pose and its
// idle spin back here.
void CoinController::OnEnable() {
    if (!_picked) return;
    _picked = false;
    // Pick leaves the mesh lifted and at whatever angle the fast spin stopped, so both have to be
    // put back before the idle spin starts.
    if (Node* mesh = _coinMesh.Get()) mesh->SetLocalPositionAndRotation(_meshPosition, _meshRotation);
    if (SphereCollider* own = Collider.Get()) own->SetEnabled(true);
    StartIdleSpin();
}

void CoinController::StartIdleSpin() {
    if (Node* mesh = _coinMesh.Get()) {
        // A full-way turn is needed because 0 to 360 degrees taken the short way is no turn at
        // all. Linear easing and a restart at the same angle hide the seam between loops.
        _rotateTween = TweenLocalRotate(*mesh, Vec3(0.0f, 360.0f, 0.0f), kIdleTurnSeconds, RotateMode::FullWay)
                           .SetEase(Ease::Linear)
                           .SetLoops(-1, LoopType::Restart);
    }
}

void CoinController::OnTriggerEnter(encore::Collider& other) {
    if (other.GetNode().Layer() != LayerNo::PLAYER) return;
    // A second overlap in the same step must not count the coin twice.
    if (SphereCollider* own = Collider.Get(); own && !own->Enabled()) return;
    GameSounds::Play(SoundEffect::Coin);
    InGameEvents::Trigger(GameEventType::CoinPicked);
    // Receivers of the event may have destroyed the coin, so this is checked before a routine is
    // started on it.
    if (!IsDestroyed()) StartRoutine(*this, Pick());
}

Routine CoinController::Pick() {
    _picked = true;
    if (SphereCollider* own = Collider.Get()) own->SetEnabled(false);
    // Both spins turn the same mesh, so the idle one has to stop before the fast one begins.
    _rotateTween.Kill(false);
    Node* mesh = _coinMesh.Get();
    Tween fastSpin;
    if (mesh) {
        fastSpin = TweenLocalRotate(*mesh, Vec3(0.0f, 360.0f, 0.0f), kFastTurnSeconds, RotateMode::FullWay)
                       .SetEase(Ease::Linear)
                       .SetLoops(-1, LoopType::Restart);
        // The target is a world height: a mesh at y 1 rises to 3. In those 0.3 seconds the fast
        // spin makes one and a half turns.
        _riseTween = TweenMoveY(*mesh, mesh->Position().y + kRiseHeight, kRiseSeconds).SetEase(Ease::OutCirc);
    }
    co_await WaitForSeconds(kRiseSeconds);
    fastSpin.Kill(false);
    Node& node = GetNode();
    if (!_pickedEffect.Empty()) {
        // The effect comes from the pool and switches itself off when its particles are gone.
        if (Node* effect = Runtime::Get().GetService<TemplatePool>().Spawn(_pickedEffect, node.Parent())) {
            // Fetched again because the mesh may have gone during the wait; the effect then
            // appears at the coin's node instead.
            mesh = _coinMesh.Get();
            effect->SetPosition(mesh ? mesh->Position() : node.Position());
            effect->SetLocalScale(Vec3(1.0f));
            if (ParticleSystem* particles = effect->GetComponent<ParticleSystem>()) {
                particles->Reset();
                particles->Play();
            }
        }
    }
    // The rise lasts as long as the wait and may still have a step left; it must not go on moving
    // the mesh of a coin back in the pool.
    _riseTween.Kill(false);
    Runtime::Get().GetService<TemplatePool>().Release(node);
}

} // namespace encore
