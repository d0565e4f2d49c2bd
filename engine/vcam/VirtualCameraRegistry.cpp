/*
 * Keeps the lists of enabled cameras and shake sources as plain pointers it does not own, each
 * listed at most once. Removing one that is not listed changes nothing.
 */
#include "engine/vcam/VirtualCameraRegistry.h"

#include <algorithm>

namespace encore {

std::uint64_t VirtualCameraRegistry::Add(VirtualCamera* camera) {
    if (std::find(_cameras.begin(), _cameras.end(), camera) == _cameras.end()) _cameras.push_back(camera);
    // A camera already listed keeps its place but still gets a new, larger stamp.
    return _nextStamp++;
}

void VirtualCameraRegistry::Remove(VirtualCamera* camera) {
    _cameras.erase(std::remove(_cameras.begin(), _cameras.end(), camera), _cameras.end());
}

void VirtualCameraRegistry::Add(CameraImpulseSource* source) {
    if (std::find(_sources.begin(), _sources.end(), source) == _sources.end()) _sources.push_back(source);
}

void VirtualCameraRegistry::Remove(CameraImpulseSource* source) {
    _sources.erase(std::remove(_sources.begin(), _sources.end(), source), _sources.end());
}

} // namespace encore
