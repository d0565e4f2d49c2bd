/*
 * Filters haptic requests through one switch and forwards the rest to a backend that exists from
 * construction on. The names given here are what a backend can log.
 */
#include "engine/platform/Haptics.h"

#include "engine/platform/HapticsDesktop.h"

namespace encore {

std::string_view HapticFeedbackName(HapticFeedback feedback) {
    switch (feedback) {
    case HapticFeedback::Selection: return "Selection";
    case HapticFeedback::Success: return "Success";
    case HapticFeedback::Warning: return "Warning";
    case HapticFeedback::Failure: return "Failure";
    case HapticFeedback::LightImpact: return "LightImpact";
    case HapticFeedback::MediumImpact: return "MediumImpact";
    case HapticFeedback::HeavyImpact: return "HeavyImpact";
    case HapticFeedback::RigidImpact: return "RigidImpact";
    case HapticFeedback::SoftImpact: return "SoftImpact";
    }
    // Reached only by a value outside the enum, since each enumerator returns above.
    return "Unknown";
}

Haptics::Haptics(Runtime& runtime) : _backend(std::make_unique<HapticsDesktop>()) { (void)runtime; }

Haptics::~Haptics() = default;

void Haptics::SetBackend(std::unique_ptr<HapticsBackend> backend) {
    // A null backend is ignored and the current one stays, because Play and Backend() dereference
    // the pointer unchecked.
    if (backend) _backend = std::move(backend);
}

void Haptics::Play(HapticFeedback feedback) {
    if (_enabled) _backend->Play(feedback);
}

} // namespace encore
