// Haptic feedback: typed requests (selection; success, warning, failure; light, medium, heavy,
// rigid and soft impacts) and one global on/off switch. While the switch is off every request
// is dropped here, before any backend sees it. Desktop logs the requests (HapticsDesktop);
// tests record them (HapticsRecording).
#pragma once

#include "engine/scene/Runtime.h"

#include <memory>
#include <string_view>

namespace encore {

enum class HapticFeedback {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact,
};

/// "MediumImpact" and so on.
std::string_view HapticFeedbackName(HapticFeedback feedback);

/// Plays feedback on a device.
class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;
    virtual void Play(HapticFeedback feedback) = 0;
};

class Haptics : public Service {
public:
    /// Starts switched on with the desktop backend.
    explicit Haptics(Runtime& runtime);
    ~Haptics() override;

    void SetBackend(std::unique_ptr<HapticsBackend> backend);

    /// Plays `feedback` when the switch is on; does nothing otherwise.
    void Play(HapticFeedback feedback);
    /// The global switch.
    void SetEnabled(bool enabled) { _enabled = enabled; }
    bool Enabled() const { return _enabled; }

private:
    std::unique_ptr<HapticsBackend> _backend;
    bool _enabled = true;
};

} // namespace encore
