// Scene-wide render settings: linear fog (on/off, colour, start and end distance), the sky
// material (a vertical gradient "_SkyColor" / "_EquatorColor" / "_GroundColor") and the
// ambient light, which by default comes from the sky's three colours.
#pragma once

#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/scene/Runtime.h"

namespace encore {

class RenderSettings final : public Service {
public:
    explicit RenderSettings(Runtime&) {}

    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    /// Linear fog: none before start, full fog colour from end on (world units from the camera).
    float fogStartDistance = 20.0f;
    float fogEndDistance = 120.0f;

    /// The sky drawn behind everything by cameras that clear to the sky; nullptr: clear colour.
    MaterialPtr skybox;
    /// Ambient from the sky's gradient (true) or the flat ambientLight colour.
    bool ambientFromSky = true;
    Color ambientLight{0.4f, 0.4f, 0.45f, 1.0f};
    /// Multiplies the ambient term.
    float ambientIntensity = 1.0f;

    /// Fog factor at a distance: 1 = no fog, 0 = fog colour only.
    float FogFactor(float distance) const;
    /// The ambient colour for a surface facing `normalY` (-1 down .. 1 up).
    Color AmbientFor(float normalY) const;
    /// A fresh sky material with pleasant default colours.
    static MaterialPtr MakeSkyMaterial();
};

} // namespace encore
