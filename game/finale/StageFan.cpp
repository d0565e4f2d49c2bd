/*
 * Switches a fan between a cheering and a carrying clip and makes it hop when the player layer
 * touches it. Both clip changes go through PlayClip, which uses the clip player looked up once at
 * creation.
 */
#include "game/finale/StageFan.h"

#include "engine/anim/ClipPlayer.h"
#include "engine/data/DataRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Node.h"
#include "engine/tween/NodeTweens.h"
#include "game/core/ComponentExtensions.h"
#include "game/core/InGameEvents.h"
#include "game/core/LayerNo.h"

namespace encore {

void StageFan::Register(DataRegistry& r) { r.Component<StageFan>("StageFan"); }

void StageFan::OnCreate() {
    InGameEvents::Subscribe(this);
    _animation = GetNode().GetComponentInChildren<ClipPlayer>(true);
}

void StageFan::OnDestroy() { InGameEvents::Dispose(this); }

void StageFan::OnTriggerEnter(Collider& other) {
    if (other.GetNode().Layer() == LayerNo::PLAYER) SetCarryingAnimation();
}

void StageFan::PlayClip(const char* name) {
    // A fan model without clips (a plain crowd figure) simply does not animate.
    ClipPlayer* player = _animation.Get();
    if (player && player->GetClip(name)) player->Play(name);
}

void StageFan::SetCheeringAnimation() { PlayClip("Default"); }

void StageFan::SetCarryingAnimation() {
    PlayClip("Carrying");
    Node& node = GetNode();
    // The jump's target is the fan's own position, so it rises 0.8 units and lands where it
    // started.
    TweenJump(node, node.Position(), kHopHeight, 1, kHopDuration).SetEase(Ease::Linear);
    // The delay outlasts the hop: the fan lands after 0.6 s and keeps the carrying clip for
    // another 0.4 s.
    ComponentExtensions::ExecWithDelay(*this, kCarryingSeconds, [this] { SetCheeringAnimation(); });
}

} // namespace encore
