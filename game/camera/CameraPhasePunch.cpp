/*
 * Turns popularity phase events into camera impulses while a run is on. LevelStart opens that
 * window, and reaching the goal or dying closes it; a phase event outside it is dropped, while one
 * inside it fires the impulse source.
 */
#include "game/camera/CameraPhasePunch.h"

#include "engine/data/DataRegistry.h"
#include "engine/vcam/CameraImpulseSource.h"
#include "game/core/InGameEvents.h"

namespace encore {

void CameraPhasePunch::Register(DataRegistry& registry) {
    registry.Component<CameraPhasePunch>("CameraPhasePunch")
        .Field("_impulseSource", &CameraPhasePunch::_impulseSource)
        .Field("_phaseUpStrength", &CameraPhasePunch::_phaseUpStrength)
        .Field("_phaseDownStrength", &CameraPhasePunch::_phaseDownStrength);
}

void CameraPhasePunch::OnCreate() { InGameEvents::Subscribe(this); }

void CameraPhasePunch::OnDestroy() { InGameEvents::Dispose(this); }

void CameraPhasePunch::OnTriggerEvent(GameEventType eventType) {
    switch (eventType) {
    case GameEventType::LevelStart: _running = true; break;
    case GameEventType::PlayerReachGoal:
    case GameEventType::PlayerDeath: _running = false; break;
    case GameEventType::PopularityPhaseUp:
    case GameEventType::PopularityPhaseDown:
        if (!_running) break;
        if (CameraImpulseSource* source = _impulseSource.Get()) {
            // With the default strengths a rise sends 1.0 and a fall 0.4; both are registered
            // fields, so data can replace them.
            source->GenerateImpulse(eventType == GameEventType::PopularityPhaseUp ? _phaseUpStrength : _phaseDownStrength);
        }
        break;
    default: break;
    }
}

} // namespace encore
