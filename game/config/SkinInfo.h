// One character or guitar skin: the picture the skin shop shows and, for a character skin, the
// colour changes that give the shared model this skin's look.
#pragma once

#include "engine/data/AssetRef.h"
#include "game/config/SkinRecolour.h"

#include <vector>

namespace encore {

class DataRegistry;

class SkinInfo {
public:
    /// The picture shown in the skin shop's cell.
    const SpriteRef& SquareImage() const { return _squareImage; }
    /// The colour changes of this skin's look; empty draws the model as built.
    const std::vector<SkinRecolour>& Look() const { return _look; }

    /// Registers the stored fields with the data registry.
    static void Register(DataRegistry& registry);

private:
    SpriteRef _squareImage;
    std::vector<SkinRecolour> _look;
};

} // namespace encore
