// The scene's directional light: it shines along its node's forward axis with a colour and an
// intensity. The renderer uses the first enabled one.
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace encore {

class Light : public Component {
public:
    std::string_view TypeName() const override { return "Light"; }

    Color color{1.0f, 0.96f, 0.9f, 1.0f};
    /// Multiplies the colour (1 = as given).
    float intensity = 1.0f;
    /// Darkness of the shadows it casts, 0 (none) to 1 (black).
    float shadowStrength = 0.6f;

    /// World-space direction the light travels.
    Vec3 Direction() const;
};

} // namespace encore
