// A scene's sky, ambient light and fog given as data: when its node is created it sets the
// runtime's render settings (the sky a material asset of the "Sky" shader), so a scene file can
// say how it is lit without code.
#pragma once

#include "engine/data/AssetRef.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace encore {

class RenderEnvironment : public Component {
public:
    std::string_view TypeName() const override { return "RenderEnvironment"; }

    /// The sky material; none: cameras that clear to the sky clear to their colour.
    MaterialRef skybox;
    /// Multiplies the ambient light, which comes from the sky's colours.
    float ambientIntensity = 1.0f;
    /// Linear fog from start to end distance (world units from the camera).
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float fogStartDistance = 20.0f;
    float fogEndDistance = 120.0f;

protected:
    void OnCreate() override;
};

} // namespace encore
