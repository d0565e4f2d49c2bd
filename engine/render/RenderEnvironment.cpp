/*
 * Copies a component's sky, ambient and fog values into the shared RenderSettings on creation, so
 * the last one created wins.
 */
#include "engine/render/RenderEnvironment.h"

#include "engine/render/RenderAssets.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Log.h"
#include "engine/scene/Node.h"

namespace encore {

void RenderEnvironment::OnCreate() {
    RenderSettings& settings = Runtime::Get().GetService<RenderSettings>();
    settings.skybox = skybox ? RenderAssets::FindMaterial(skybox.name) : nullptr;
    // An unset sky is valid; only a name that finds nothing is logged, and the settings below
    // still apply.
    if (skybox && !settings.skybox) {
        Log::Error("RenderEnvironment on '" + GetNode().Name() + "': no material named '" + skybox.name + "'");
    }
    // Leaves ambientFromSky and ambientLight as they were.
    settings.ambientIntensity = ambientIntensity;
    settings.fog = fog;
    settings.fogColor = fogColor;
    settings.fogStartDistance = fogStartDistance;
    settings.fogEndDistance = fogEndDistance;
}

} // namespace encore
