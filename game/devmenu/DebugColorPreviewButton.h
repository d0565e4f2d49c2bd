// A colour swatch button of the developer menu's object page: its picture takes the colour and
// its label shows it as six upper-case hexadecimal digits, red, green, blue ("FF8000").
#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

#include <string>
#include <string_view>

namespace encore {

class DataRegistry;
class Image;
class TextLabel;

class DebugColorPreviewButton final : public Component {
public:
    /// Shows the colour on the picture and its hex digits (alpha not shown) on the label.
    void SetColor(const Color& color);
    /// "RRGGBB" of a colour, each channel rounded from 0..1 to 0..255 (clamped).
    static std::string HexOf(const Color& color);

    std::string_view TypeName() const override { return "DebugColorPreviewButton"; }
    static void Register(DataRegistry& registry);

private:
    Ref<Image> _buttonImage;
    Ref<TextLabel> _hexLabel;
};

} // namespace encore
