// A picture from the sprite library, or a flat colour when no sprite is set; drawn stretched
// or nine-sliced (rounded rectangles), and optionally filled by an amount horizontally or
// radially (a clockwise sweep from the top), for bars and gauges.
#pragma once

#include "engine/data/AssetRef.h"
#include "engine/ui/Graphic.h"

#include <string>

namespace encore {

class DataRegistry;

struct Sprite;

enum class ImageType { Simple, Sliced };
enum class FillMethod { None, Horizontal, Radial };

class Image : public Graphic {
public:
    std::string_view TypeName() const override { return "Image"; }

    /// Sprite asset name; empty for a flat colour. Unknown names draw as a flat colour.
    const std::string& SpriteName() const { return _sprite.name; }
    void SetSprite(std::string name) { _sprite.name = std::move(name); }
    ImageType Type() const { return _type; }
    void SetType(ImageType t) { _type = t; }
    /// Nine-slice borders are the sprite's borders in pixels times this (canvas units).
    float SliceScale() const { return _sliceScale; }
    void SetSliceScale(float s) { _sliceScale = s; }
    FillMethod Fill() const { return _fillMethod; }
    void SetFill(FillMethod m) { _fillMethod = m; }
    /// Part shown, 0..1 (clamped).
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float a) { _fillAmount = math::Clamp01(a); }
    /// Horizontal fill grows from the right edge instead of the left.
    bool FillFromRight() const { return _fillFromRight; }
    void SetFillFromRight(bool on) { _fillFromRight = on; }
    /// Radial fill sweeps clockwise (default) or counter-clockwise from the top.
    bool FillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool on) { _fillClockwise = on; }

    void Populate(UiMeshBuilder& out, UiSystem& ui, const RectTransform& rect) override;
    static void Register(DataRegistry& registry);

private:
    void AddClipped(UiMeshBuilder& out, Rect r, Rect uv, float xMin, float xMax, const Color& c) const;

    SpriteRef _sprite;
    ImageType _type = ImageType::Simple;
    float _sliceScale = 1.0f;
    FillMethod _fillMethod = FillMethod::None;
    float _fillAmount = 1.0f;
    bool _fillFromRight = false;
    bool _fillClockwise = true;
};

} // namespace encore
