// Shows a texture made elsewhere (a render texture of a preview camera) over a rectangle.
#pragma once

#include "engine/ui/Graphic.h"

namespace encore {

class DataRegistry;

class RawImage : public Graphic {
public:
    std::string_view TypeName() const override { return "RawImage"; }

    /// GL texture name to show (0 shows nothing). The texture is borrowed: its owner keeps it
    /// alive while the image shows it.
    unsigned Texture() const { return _texture; }
    void SetTexture(unsigned glTexture) { _texture = glTexture; }
    /// Part of the texture shown, in texture coordinates.
    const Rect& UvRect() const { return _uvRect; }
    void SetUvRect(const Rect& r) { _uvRect = r; }

    void Populate(UiMeshBuilder& out, UiSystem& ui, const RectTransform& rect) override;
    static void Register(DataRegistry& registry);

private:
    unsigned _texture = 0;
    Rect _uvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

} // namespace encore
