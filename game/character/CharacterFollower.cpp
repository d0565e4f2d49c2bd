/*
 * Moves a follower between a waiting spot behind its placed position and a spot near that
 * position, using one local-space tween at a time. OnCreate records the placed position first, as
 * both spots are derived from it. Hearts play on arrival at the follow spot and stop when the
 * follower falls back.
 */
#include "game/character/CharacterFollower.h"

#include "engine/anim/ClipPlayer.h"
#include "engine/data/DataRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/routine/RoutineWaits.h"
#include "engine/scene/Node.h"
#include "engine/scene/Random.h"
#include "engine/tween/NodeTweens.h"

namespace encore {

namespace {

// The fans draw from a generator of their own: they only dress the run, so they must not move
// the shared generator that lays out the course and throws the ragdoll.
RandomStream& FollowerRandom() {
    static RandomStream stream(0x66616e73ULL);
    return stream;
}

} // namespace

void CharacterFollower::Register(DataRegistry& registry) {
    registry.Component<CharacterFollower>("CharacterFollower")
        .Field("_moveDurationPerUnit", &CharacterFollower::_moveDurationPerUnit)
        .Field("_heartEffect", &CharacterFollower::_heartEffect);
}

void CharacterFollower::OnCreate() {
    _animation = GetNode().GetComponentInChildren<ClipPlayer>(true);
    _followPosOrigin = GetNode().LocalPosition();
    _followPos = _followPosOrigin;
    // Drawn once, so the follower returns to the same waiting spot each time, whereas the follow
    // spot is drawn anew for each move.
    SetRandomStandbyPos();
    GetNode().SetLocalPosition(_standbyPos);
}

void CharacterFollower::OnStart() { StartRoutine(*this, StartClip()); }

Routine CharacterFollower::StartClip() {
    // The random delay keeps followers created together from playing their clips in step.
    co_await WaitForSeconds(FollowerRandom().Range(0.0f, kClipStartDelayMax));
    if (ClipPlayer* clips = _animation.Get()) clips->Play("Default");
}

void CharacterFollower::SetRandomStandbyPos() {
    // Local rotation gives the direction in the parent's space, the same space as the positions it
    // is added to.
    const Vec3 backward = GetNode().LocalRotation() * Vec3{0.0f, 0.0f, -1.0f};
    _standbyPos = _followPosOrigin + backward * kStandbyDistance +
                  Vec3{FollowerRandom().Range(-kStandbySpread, kStandbySpread), 0.0f, 0.0f};
}

void CharacterFollower::SetRandomFollowPos() {
    _followPos = _followPosOrigin + Vec3{FollowerRandom().Range(-kFollowJitter, kFollowJitter), 0.0f,
                                         FollowerRandom().Range(-kFollowJitter, kFollowJitter)};
}

void CharacterFollower::MoveFollowPos() {
    SetRandomFollowPos();
    MoveTo(_followPos, true);
}

void CharacterFollower::MoveStandbyPos() {
    if (ParticleSystem* hearts = _heartEffect.Get()) hearts->Stop();
    MoveTo(_standbyPos, false);
}

void CharacterFollower::MoveTo(const Vec3& to, bool heartsOnArrival) {
    // A new move replaces the running one at once.
    if (!_moveTween.Empty()) _moveTween.Kill();
    Node& node = GetNode();
    // Time grows with distance, so the average speed is constant: at 0.5 s per unit, 4 units take
    // 2 s.
    const float seconds = math::Length(to - node.LocalPosition()) * _moveDurationPerUnit;
    _moveTween = TweenLocalMove(node, to, seconds);
    if (heartsOnArrival) {
        // Copied so that the callback does not depend on this component.
        const Ref<ParticleSystem> hearts = _heartEffect;
        _moveTween.OnComplete([hearts] {
            if (ParticleSystem* h = hearts.Get()) h->Play();
        });
    }
}

} // namespace encore
