// The named sprites of the interface: the built-in vector shapes (rounded rectangle, circle, star,
// heart, coin, lock, gear, ...) rasterised with anti-aliased signed distances into the UI atlas,
// and further pictures added from pixels or adopted from a saved page, named as templates name them.
#pragma once

#include "engine/ui/Sprite.h"
#include "engine/ui/UiAtlas.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace encore {

/// A built-in shape sampled at a point of its [-1, 1] square (y up).
struct SpriteShapeSample {
    float distance;          ///< signed distance to the edge in half-sizes, negative inside
    float brightness = 1.0f; ///< 0..1, multiplies the colour
    float softness = 0.0f;   ///< > 0: alpha fades linearly over this distance inside the edge
};
using SpriteShapeFn = std::function<SpriteShapeSample(Vec2)>;

class SpriteLibrary {
public:
    /// What a new library holds.
    enum class Start {
        BuiltIns, ///< the built-in shapes, rasterised at once
        Empty,    ///< nothing yet (AddBuiltIns, or pictures adopted from a saved page)
    };
    /// Raise whenever a built-in shape or the sprite composer draws differently: it is part of
    /// the key of the cached sprite pictures.
    static constexpr int kDrawingVersion = 1;

    /// A library drawing into `atlas` (which must outlive the library).
    explicit SpriteLibrary(UiAtlas& atlas, Start start = Start::BuiltIns);

    /// Rasterises the built-in shapes into the atlas (a shape whose name is taken is skipped,
    /// logged).
    void AddBuiltIns();

    /// The sprite of that name, or nullptr.
    const Sprite* Find(std::string_view name) const;
    /// Adds a picture from straight-alpha RGBA pixels, rows bottom-up; nullptr (logged) when the
    /// name is taken, the size is not positive or the atlas is full.
    const Sprite* Add(std::string name, int width, int height, const std::uint8_t* rgba, Vec4 border = Vec4{0.0f});
    /// Takes a sprite whose pixels are in the atlas already (a page put back from a saved copy);
    /// nullptr (logged) when the name is taken.
    const Sprite* Adopt(const Sprite& sprite);
    /// Every sprite, by name.
    std::vector<const Sprite*> All() const;
    /// Names of the shapes every library starts with.
    static const std::vector<std::string_view>& BuiltInNames();
    /// The shape function of a built-in sprite, or nullptr.
    static const SpriteShapeFn* BuiltInShape(std::string_view name);
    std::size_t Count() const { return _sprites.size(); }

private:
    UiAtlas& _atlas;
    std::map<std::string, std::unique_ptr<Sprite>, std::less<>> _sprites;
};

} // namespace encore
