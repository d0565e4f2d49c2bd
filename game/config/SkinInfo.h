// One character or guitar skin as the skin shop shows it.
#pragma once

#include "engine/data/AssetRef.h"

namespace encore {

class DataRegistry;

class SkinInfo {
public:
    /// The picture shown in the skin shop's cell.
    const SpriteRef& SquareImage() const { return _squareImage; }

    /// Registers the stored fields with the data registry.
    static void Register(DataRegistry& registry);

private:
    SpriteRef _squareImage;
};

} // namespace encore
