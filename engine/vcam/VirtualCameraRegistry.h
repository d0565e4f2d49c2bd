// The runtime's list of enabled virtual cameras and shake sources, which the camera brain reads
// every frame. Cameras and sources add themselves when enabled and leave when disabled, so the
// brain never searches the scene and never holds a pointer to a destroyed object.
#pragma once

#include "engine/scene/Runtime.h"

#include <cstdint>
#include <vector>

namespace encore {

class CameraImpulseSource;
class VirtualCamera;

class VirtualCameraRegistry final : public Service {
public:
    /// Room for a level's cameras and shake sources, so that one enabled in a running frame
    /// allocates nothing.
    explicit VirtualCameraRegistry(Runtime&) {
        _cameras.reserve(kReserved);
        _sources.reserve(kReserved);
    }

    /// Enabled cameras in the order they were enabled.
    const std::vector<VirtualCamera*>& Cameras() const { return _cameras; }
    /// Enabled shake sources.
    const std::vector<CameraImpulseSource*>& ImpulseSources() const { return _sources; }

    /// Adds the camera and returns its activation stamp (later activations get larger stamps).
    std::uint64_t Add(VirtualCamera* camera);
    void Remove(VirtualCamera* camera);
    void Add(CameraImpulseSource* source);
    static constexpr std::size_t kReserved = 32;
    void Remove(CameraImpulseSource* source);

private:
    std::vector<VirtualCamera*> _cameras;
    std::vector<CameraImpulseSource*> _sources;
    std::uint64_t _nextStamp = 1;
};

} // namespace encore
