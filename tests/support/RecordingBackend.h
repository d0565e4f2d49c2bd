// Puts a recording backend (the platform's *Recording types: saves, haptics, analytics,
// advertising) behind a service, so a test reads back what the game asked the device for.
#pragma once

#include <memory>

namespace encore::test {

/// Installs a fresh `Recording` as the backend of `service`, which owns it; returns the recording.
template <class Recording, class Service>
Recording& InstallRecording(Service& service) {
    auto owned = std::make_unique<Recording>();
    Recording& recording = *owned;
    service.SetBackend(std::move(owned));
    return recording;
}

} // namespace encore::test
