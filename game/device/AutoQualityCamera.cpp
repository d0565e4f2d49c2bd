/*
 * Writes one fixed far clip distance into the lenses of the virtual cameras in its subtree and
 * logs it, when OnStart runs.
 */
#include "game/device/AutoQualityCamera.h"

#include "engine/data/DataRegistry.h"
#include "engine/scene/Node.h"
#include "engine/vcam/VirtualCamera.h"
#include "game/core/Logger.h"

#include <cstdio>
#include <string>

namespace encore {

void AutoQualityCamera::Register(DataRegistry& registry) { registry.Component<AutoQualityCamera>("AutoQualityCamera"); }

void AutoQualityCamera::SetFarClipPlane() {
    char distance[32];
    // The %g format drops trailing zeros, so the log shows 200 rather than 200.000000.
    std::snprintf(distance, sizeof distance, "%g", static_cast<double>(kFarClipPlane));
    Logger::Info(std::string("AutoQuality Helper: camera farclipplane -> ") + distance);
    for (VirtualCamera* camera : GetNode().GetComponentsInChildren<VirtualCamera>(true))
        camera->lens.farClipPlane = kFarClipPlane;
}

} // namespace encore
