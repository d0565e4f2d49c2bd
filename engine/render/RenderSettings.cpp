/*
 * Computes the fog factor and the ambient colour from the scene's settings, and makes a sky
 * material.
 */
#include "engine/render/RenderSettings.h"

namespace encore {

float RenderSettings::FogFactor(float distance) const {
    if (!fog) return 1.0f;
    // Keeps a zero or negative range out of the division below; the fog becomes a hard edge.
    if (fogEndDistance <= fogStartDistance) return distance >= fogEndDistance ? 0.0f : 1.0f;
    // From 20 to 120, distance 70 gives 50 / 100 = 0.5.
    return math::Clamp01((fogEndDistance - distance) / (fogEndDistance - fogStartDistance));
}

Color RenderSettings::AmbientFor(float normalY) const {
    Color c = ambientLight;
    if (ambientFromSky && skybox) {
        const Color sky = skybox->GetColor("_SkyColor");
        const Color equator = skybox->GetColor("_EquatorColor");
        const Color ground = skybox->GetColor("_GroundColor");
        // normalY -0.25 blends a quarter of the way from equator to ground.
        c = normalY >= 0.0f ? Color::Lerp(equator, sky, normalY) : Color::Lerp(equator, ground, -normalY);
    }
    return Color{c.r * ambientIntensity, c.g * ambientIntensity, c.b * ambientIntensity, 1.0f};
}

MaterialPtr RenderSettings::MakeSkyMaterial() {
    auto sky = std::make_shared<Material>("Sky");
    sky->name = "Sky";
    return sky;
}

} // namespace encore
