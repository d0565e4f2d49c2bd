// Text shown in the 3D world: a line (or lines) of glyph quads in the node's XY plane, facing
// a camera that looks along +Z. The mesh is rebuilt when the text or its look changes.
#pragma once

#include "engine/math/Color.h"
#include "engine/render/Font.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

#include <string>

namespace encore {

enum class TextAlignment { Left, Center, Right };

class TextMesh3D : public Component {
public:
    std::string_view TypeName() const override { return "TextMesh3D"; }

    /// UTF-8 text; '\n' starts a new line.
    std::string text;
    /// Font file name in the font folders.
    std::string fontName = Font::kDefaultName;
    /// Rasterisation size of the glyphs, pixels (sharper when larger).
    int fontSize = 64;
    /// Height of one line in world units.
    float characterSize = 1.0f;
    TextAlignment alignment = TextAlignment::Center;
    Color color = colors::kWhite;

    /// The quads for the current text (rebuilt on demand); empty when the font is missing.
    const MeshPtr& GetMesh();
    /// The font in use (nullptr when it cannot be loaded).
    FontPtr GetFont();
    /// Size of the text block in world units.
    Vec2 Size();

private:
    MeshPtr _mesh;
    FontPtr _font;
    std::string _builtText, _builtFont;
    int _builtSize = 0;
    float _builtCharacterSize = 0.0f;
    TextAlignment _builtAlignment = TextAlignment::Center;
    Color _builtColor;
    std::uint64_t _builtAtlasVersion = 0;
};

} // namespace encore
