/*
 * Carries a pick-up from idle spin to collection. OnCreate starts an endless tween on the model,
 * SetAttractOwner can start a routine that moves the node a step per frame, and OnTriggerEnter
 * ends both before it sends out the sound, the event, the coin popup and the haptic. The _picked
 * flag ties the last two together: a collected diamond neither reacts to another contact nor
 * starts a new pull.
 */
#include "game/course/Diamond.h"

#include "engine/data/DataRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/routine/RoutineWaits.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Time.h"
#include "engine/tween/NodeTweens.h"
#include "game/config/EditedDebugSettings.h"
#include "game/config/GameSetting.h"
#include "game/audio/GameSounds.h"
#include "game/core/InGameEvents.h"
#include "game/core/LayerNo.h"
#include "game/core/TagName.h"
#include "game/course/ICoinPickPopup.h"
#include "game/device/Vibration.h"

namespace encore {

void Diamond::Register(DataRegistry& registry) {
    registry.Component<Diamond>("Diamond")
        .Field("_attractSpeed", &Diamond::_attractSpeed)
        .Field("_collider", &Diamond::_collider)
        .Field("_model", &Diamond::_model)
        .Field("_pickEffect", &Diamond::_pickEffect);
}

void Diamond::OnCreate() {
    _playingWindow = Runtime::Get().FindWithTag(TagName::PlayingWindow);
    Node& node = GetNode();
    // Applies the shortest turn from the node's up to world up on top of its present rotation, so
    // a diamond placed on a slope still stands straight.
    node.SetRotation(math::FromToRotation(node.Up(), math::kUp) * node.Rotation());
    if (Node* model = _model.Get()) {
        // One loop is a full 360 degrees, so each restart begins in the pose where the last one
        // ended and shows no jump.
        _rotateTween = TweenRotate(*model, Vec3(0.0f, 360.0f, 0.0f), kSpinSeconds, RotateMode::FullWay)
                           .SetEase(Ease::Linear)
                           .SetLoops(-1, LoopType::Restart);
    }
}

void Diamond::SetAttractOwner(Node* target) {
    AttractOwner = Ref<Node>(target);
    // A null target is recorded but starts nothing, so a later call with a node can still begin
    // the pull.
    if (_attractRoutine.Empty() && target && !_picked) _attractRoutine = StartRoutine(*this, Attract(Ref<Node>(target)));
}

bool Diamond::IsAttracting() const { return IsRoutineRunning(_attractRoutine); }

Routine Diamond::Attract(Ref<Node> target) {
    // The target is looked up again each frame, so the pull ends by itself once the reference
    // yields null.
    while (Node* goal = target.Get()) {
        Node& node = GetNode();
        const Vec3 offset = goal->Position() - node.Position();
        const float distance = math::Length(offset);
        // At speed 10 and a 0.02 s frame the step is 0.2 units. The distance check avoids dividing
        // by zero when the diamond sits on its target.
        if (distance > 1e-6f) node.Translate(offset / distance * _attractSpeed * Time::DeltaTime());
        co_await NextFrame();
    }
}

bool Diamond::ShowsFlyingCoin() const {
    if (GameSetting::General().IsCreative()) return false;
    // The debug switches count only once the settings are filled in; then both must be on for the
    // coin to fly.
    if (EditedDebugSettings::Filled) {
        const DebugSettings& debug = EditedDebugSettings::Values;
        if (!debug.ShowCoinPick || !debug.ShowAllUI) return false;
    }
    return true;
}

void Diamond::OnTriggerEnter(Collider& other) {
    if (_picked || other.GetNode().Layer() != LayerNo::PLAYER) return;
    // Set ahead of the calls below, so a further contact stops at the check above.
    _picked = true;
    if (Collider* own = _collider.Get()) own->SetEnabled(false);
    if (Node* model = _model.Get()) model->SetActive(false);
    if (ParticleSystem* effect = _pickEffect.Get()) effect->Play();
    _rotateTween.Kill(false);
    AttractOwner = {};
    if (!_attractRoutine.Empty()) StopRoutine(_attractRoutine);
    const Vec3 position = GetNode().Position();
    GameSounds::Play(SoundEffect::Diamond);
    InGameEvents::Trigger(GameEventType::CoinPicked);
    if (ShowsFlyingCoin()) {
        if (Node* window = _playingWindow.Get()) {
            if (auto* popup = window->GetComponent<ICoinPickPopup>()) popup->ShowCoinCorrectUI(position);
        }
    }
    Vibration::Play(HapticFeedback::MediumImpact);
}

} // namespace encore
