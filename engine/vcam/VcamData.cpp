#include "engine/vcam/VcamData.h"

#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/CameraImpulseSource.h"
#include "engine/vcam/FramingBody.h"
#include "engine/vcam/VirtualCamera.h"

namespace encore {

void RegisterVcamData(DataRegistry& registry) {
    // The brain first: it registers the blend enum and struct the others do not use.
    CameraBrain::Register(registry);
    VirtualCamera::Register(registry);
    FramingBody::Register(registry);
    CameraImpulseSource::Register(registry);
}

} // namespace encore
