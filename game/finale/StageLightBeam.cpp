/*
 * Tilts a light at random around the rotation it had on creation. OnCreate stores that rotation
 * before OnStart launches the endless routine that uses it.
 */
#include "game/finale/StageLightBeam.h"

#include "engine/data/DataRegistry.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/routine/RoutineWaits.h"
#include "engine/scene/Node.h"
#include "engine/scene/Random.h"
#include "engine/tween/NodeTweens.h"

namespace encore {

void StageLightBeam::Register(DataRegistry& r) { r.Component<StageLightBeam>("StageLightBeam"); }

void StageLightBeam::OnCreate() { _defaultRot = GetNode().EulerAngles(); }

void StageLightBeam::OnStart() { StartRoutine(*this, Sweep()); }

Routine StageLightBeam::Sweep() {
    for (;;) {
        // Offsets are added to the resting rotation, not the current one, so tilts don't add up.
        const float x = Random::Range(-kSweepAngle, kSweepAngle);
        const float z = Random::Range(-kSweepAngle, kSweepAngle);
        Tween sweep = TweenRotate(GetNode(), _defaultRot + Vec3(x, 0.0f, z), kSweepDuration, RotateMode::Shortest)
                          .SetEase(Ease::InOutQuad);
        // Without this wait the loop would never yield.
        co_await sweep.WaitForCompletion();
    }
}

} // namespace encore
