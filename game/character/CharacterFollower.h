// One fan of a follower group: waits at a hidden spot behind the runner, runs up to its spot
// close behind it (a small random offset from where it was placed) when its group starts
// following, shows hearts once there, and drops back when the group ends following. Every fan
// moves at the same speed: a move takes its distance times the seconds per unit. The fans' random
// spots and start delays come from a generator of their own, never the game's shared one.
#pragma once

#include "engine/math/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"

#include <string_view>

namespace encore {

class ClipPlayer;
class DataRegistry;
class ParticleSystem;

class CharacterFollower final : public Component {
public:
    /// Units a fan's standby spot lies behind its place, and the sideways spread of the spot.
    static constexpr float kStandbyDistance = 10.0f;
    static constexpr float kStandbySpread = 1.0f;
    /// Largest offset of a follow spot from the fan's place, on x and on z, units.
    static constexpr float kFollowJitter = 0.2f;
    /// Longest wait before a fan starts its clip, seconds (fans of a group move out of step).
    static constexpr float kClipStartDelayMax = 0.5f;

    /// Picks a new follow spot and runs there; hearts show on arrival.
    void MoveFollowPos();
    /// Hides the hearts and runs back to the standby spot.
    void MoveStandbyPos();
    /// The follow spot: the fan's place plus (a, 0, b), a and b uniform in [-0.2, 0.2].
    void SetRandomFollowPos();
    /// The standby spot: the fan's place, 10 units behind it, plus (r, 0, 0), r uniform in [-1, 1].
    void SetRandomStandbyPos();

    /// The fan's place as laid out (local position at creation).
    const Vec3& FollowPosOrigin() const { return _followPosOrigin; }
    const Vec3& FollowPos() const { return _followPos; }
    const Vec3& StandbyPos() const { return _standbyPos; }
    /// The running move (empty before the first).
    const Tween& MoveTween() const { return _moveTween; }

    std::string_view TypeName() const override { return "CharacterFollower"; }
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    Routine StartClip();
    void MoveTo(const Vec3& to, bool heartsOnArrival);

    /// Seconds of movement per unit of distance.
    float _moveDurationPerUnit = 0.1f;
    Ref<ParticleSystem> _heartEffect;
    Ref<ClipPlayer> _animation;
    Vec3 _followPosOrigin{0.0f};
    Vec3 _followPos{0.0f};
    Vec3 _standbyPos{0.0f};
    Tween _moveTween;
};

} // namespace encore
