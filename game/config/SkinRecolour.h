// One colour change of a skin's look: every part of the model drawn with `Material` is drawn in
// `Color` instead. A skin is the shared model with its own list of these.
#pragma once

#include "engine/data/AssetRef.h"
#include "engine/math/Color.h"

namespace encore {

class DataRegistry;

class SkinRecolour {
public:
    /// The model's material whose parts change colour.
    const MaterialRef& Material() const { return _material; }
    /// The colour those parts take (the material's "_Color").
    const encore::Color& Color() const { return _color; }

    /// Registers the stored fields with the data registry.
    static void Register(DataRegistry& registry);

private:
    MaterialRef _material;
    encore::Color _color;
};

} // namespace encore
