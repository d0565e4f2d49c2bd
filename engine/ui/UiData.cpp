/*
 * Describes the interface components to the data registry: how enum values are spelled, which
 * member each stored field fills, and which ranges a component must keep. RegisterUiData is the
 * way in. It registers the enums and the sprite name checks, then calls the Register function of
 * every component type, and those functions follow below it. They chain Field calls that pair a
 * stored name with a member pointer, and where values have limits they end in a Validate callback
 * that reports errors under the stored name. That name is a plain string, so renaming a member
 * leaves the stored format alone, while changing the string does not.
 */
#include "engine/ui/UiData.h"

#include "engine/data/DataRegistry.h"
#include "engine/data/FieldCodec.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeAreaLayout.h"
#include "engine/ui/ScrollSnapList.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SpriteAssetFiles.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Toggle.h"

#include <algorithm>

namespace encore {

// A new interface component needs its Register call added to this list, and a new enum used by a
// field needs its table of names here.
void RegisterUiData(DataRegistry& r) {
    r.Enum<CanvasRenderMode>("CanvasRenderMode", {{"ScreenSpace", CanvasRenderMode::ScreenSpace}, {"WorldSpace", CanvasRenderMode::WorldSpace}});
    r.Enum<ImageType>("ImageType", {{"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced}});
    r.Enum<FillMethod>("FillMethod", {{"None", FillMethod::None}, {"Horizontal", FillMethod::Horizontal}, {"Radial", FillMethod::Radial}});
    // The strings are the stored spelling of each value, so an enum value added later needs its
    // own pair here before data can name it.
    r.Enum<TextAnchor>("TextAnchor", {{"UpperLeft", TextAnchor::UpperLeft}, {"UpperCenter", TextAnchor::UpperCenter},
                                      {"UpperRight", TextAnchor::UpperRight}, {"MiddleLeft", TextAnchor::MiddleLeft},
                                      {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
                                      {"LowerLeft", TextAnchor::LowerLeft}, {"LowerCenter", TextAnchor::LowerCenter},
                                      {"LowerRight", TextAnchor::LowerRight}});
    // A sprite is a built-in shape or a sprites/<Name>.json picture of the folders being read.
    r.SetFolderAssetResolver("sprite", [](std::string_view name, const AssetFolders* folders) {
        // Built-in shapes are tried first, so their names resolve without touching the folders,
        // even when a picture file has the same name.
        const auto& names = SpriteLibrary::BuiltInNames();
        if (std::find(names.begin(), names.end(), name) != names.end()) return true;
        // Without folders (a null pointer) only built-in names count as existing.
        return folders && SpriteAssetFiles::Exists(name, *folders);
    });
    // The resolver above answers for one name at a time; this check goes through the sprite files
    // of the folders as a whole and adds what it finds to the error list.
    r.AddAssetCheck([](const AssetFolders& folders, DataErrors& errors) { SpriteAssetFiles::CheckAll(folders, errors); });
    RectTransform::Register(r);
    Canvas::Register(r);
    CanvasScaler::Register(r);
    GroupFader::Register(r);
    Image::Register(r);
    RawImage::Register(r);
    TextLabel::Register(r);
    Button::Register(r);
    Toggle::Register(r);
    Slider::Register(r);
    Dropdown::Register(r);
    TextInput::Register(r);
    ScrollSnapList::Register(r);
    GridLayout::Register(r);
    SafeAreaLayout::Register(r);
}

// Fields declared in a base class are cast to the registered type's member pointer.
#define ENCORE_BASE_FIELD(Type, Member) static_cast<decltype(Type::Member) Type::*>(&Type::Member)

// There is no Validate step, so anchors, pivot, position and size are accepted without a range
// check here.
void RectTransform::Register(DataRegistry& r) {
    r.Component<RectTransform>("RectTransform")
        .Field("_anchorMin", &RectTransform::_anchorMin)
        .Field("_anchorMax", &RectTransform::_anchorMax)
        .Field("_pivot", &RectTransform::_pivot)
        .Field("_anchoredPosition", &RectTransform::_anchoredPosition)
        .Field("_sizeDelta", &RectTransform::_sizeDelta);
}

// Both enum and plain fields go through the same Field call; the spellings of _renderMode come
// from the CanvasRenderMode table registered above.
void Canvas::Register(DataRegistry& r) {
    r.Component<Canvas>("Canvas")
        .Field("_renderMode", &Canvas::_renderMode)
        .Field("_sortOrder", &Canvas::_sortOrder)
        .Field("_overrideSorting", &Canvas::_overrideSorting)
        .Field("_faceCamera", &Canvas::_faceCamera);
}

// The two checks below are independent, so one component can report both errors at once.
void CanvasScaler::Register(DataRegistry& r) {
    r.Component<CanvasScaler>("CanvasScaler")
        .Field("_referenceResolution", &CanvasScaler::_referenceResolution)
        .Field("_match", &CanvasScaler::_match)
        .Validate([](const CanvasScaler& s, Validation& v) {
            // One bad component is enough to fail: 1080 x 0 is rejected just as 0 x 0 is.
            if (s._referenceResolution.x <= 0 || s._referenceResolution.y <= 0) v.Error("_referenceResolution", "must be positive");
            // Both ends are valid values; 1.2 is not.
            if (s._match < 0 || s._match > 1) v.Error("_match", "must lie in 0..1");
        });
}

// The alpha limit matters because UiSystem multiplies the alphas of nested faders: factors within
// 0..1 can only make a subtree fainter, never brighter.
void GroupFader::Register(DataRegistry& r) {
    r.Component<GroupFader>("GroupFader")
        .Field("_alpha", &GroupFader::_alpha)
        .Field("_interactable", &GroupFader::_interactable)
        .Field("_blocksPointerHits", &GroupFader::_blocksPointerHits)
        .Validate([](const GroupFader& f, Validation& v) {
            if (f._alpha < 0 || f._alpha > 1) v.Error("_alpha", "must lie in 0..1");
        });
}

// _color and _blocksPointerHits are inherited, so a plain &Image::_color would have the base
// class's member pointer type; the macro casts it to a pointer to a member of Image, the type
// being registered.
void Image::Register(DataRegistry& r) {
    r.Component<Image>("Image")
        .Field("_color", ENCORE_BASE_FIELD(Image, _color))
        .Field("_blocksPointerHits", ENCORE_BASE_FIELD(Image, _blocksPointerHits))
        .Field("_sprite", &Image::_sprite)
        .Field("_type", &Image::_type)
        .Field("_sliceScale", &Image::_sliceScale)
        .Field("_fillMethod", &Image::_fillMethod)
        .Field("_fillAmount", &Image::_fillAmount)
        .Field("_fillFromRight", &Image::_fillFromRight)
        .Field("_fillClockwise", &Image::_fillClockwise)
        .Validate([](const Image& i, Validation& v) {
            // An empty (0) and a full (1) fill both pass. The check does not look at _fillMethod,
            // so a bad amount is reported even when the method is None.
            if (i._fillAmount < 0 || i._fillAmount > 1) v.Error("_fillAmount", "must lie in 0..1");
        });
}

// Only the two inherited fields are stored; the picture to show is not among them.
void RawImage::Register(DataRegistry& r) {
    r.Component<RawImage>("RawImage")
        .Field("_color", ENCORE_BASE_FIELD(RawImage, _color))
        .Field("_blocksPointerHits", ENCORE_BASE_FIELD(RawImage, _blocksPointerHits));
}

// The stored name _bestFitMinSize fills the member _minSize, and the error below uses the stored
// name so that it points at what stands in the data.
void TextLabel::Register(DataRegistry& r) {
    r.Component<TextLabel>("TextLabel")
        .Field("_color", ENCORE_BASE_FIELD(TextLabel, _color))
        .Field("_blocksPointerHits", ENCORE_BASE_FIELD(TextLabel, _blocksPointerHits))
        .Field("_text", &TextLabel::_text)
        .Field("_fontSize", &TextLabel::_fontSize)
        .Field("_alignment", &TextLabel::_alignment)
        .Field("_wrap", &TextLabel::_wrap)
        .Field("_lineSpacing", &TextLabel::_lineSpacing)
        .Field("_bestFit", &TextLabel::_bestFit)
        .Field("_bestFitMinSize", &TextLabel::_minSize)
        .Field("_richText", &TextLabel::_richText)
        .Field("_outlineColor", &TextLabel::_outlineColor)
        .Field("_outlineWidth", &TextLabel::_outlineWidth)
        .Field("_shadowColor", &TextLabel::_shadowColor)
        .Field("_shadowOffset", &TextLabel::_shadowOffset)
        .Validate([](const TextLabel& t, Validation& v) {
            if (t._fontSize < 1) v.Error("_fontSize", "must be at least 1");
            // Checked only while best fit is on: a minimum of 20 with a font size of 14 passes
            // when _bestFit is false and fails when it is true. Equal sizes are allowed.
            if (t._bestFit && t._minSize > t._fontSize) v.Error("_bestFitMinSize", "must not exceed _fontSize");
            if (t._outlineWidth < 0) v.Error("_outlineWidth", "must not be negative");
        });
}

// _interactable and _targetGraphic recur in the controls below. They are base class fields, yet
// each control registers them itself, because a field belongs to the registered type.
void Button::Register(DataRegistry& r) {
    r.Component<Button>("Button")
        .Field("_interactable", ENCORE_BASE_FIELD(Button, _interactable))
        .Field("_targetGraphic", ENCORE_BASE_FIELD(Button, _target));
}

void Toggle::Register(DataRegistry& r) {
    r.Component<Toggle>("Toggle")
        .Field("_interactable", ENCORE_BASE_FIELD(Toggle, _interactable))
        .Field("_targetGraphic", ENCORE_BASE_FIELD(Toggle, _target))
        .Field("_isOn", &Toggle::_isOn)
        .Field("_check", &Toggle::_check);
}

// Five stored names differ from their members, such as _minValue for _min and _handleRect for
// _handle; errors use the stored names.
void Slider::Register(DataRegistry& r) {
    r.Component<Slider>("Slider")
        .Field("_interactable", ENCORE_BASE_FIELD(Slider, _interactable))
        .Field("_targetGraphic", ENCORE_BASE_FIELD(Slider, _target))
        .Field("_minValue", &Slider::_min)
        .Field("_maxValue", &Slider::_max)
        .Field("_value", &Slider::_value)
        .Field("_wholeNumbers", &Slider::_wholeNumbers)
        .Field("_fillRect", &Slider::_fill)
        .Field("_handleRect", &Slider::_handle)
        .Validate([](const Slider& s, Validation& v) {
            // With the limits reversed no value could fit, so the else reports only the real
            // cause: a minimum of 10 and a maximum of 0 give one error, on _maxValue. Equal limits
            // are allowed, and then _value must be that same number.
            if (s._min > s._max) v.Error("_maxValue", "must not be below _minValue");
            else if (s._value < s._min || s._value > s._max) v.Error("_value", "must lie between _minValue and _maxValue");
        });
}

void Dropdown::Register(DataRegistry& r) {
    r.Component<Dropdown>("Dropdown")
        .Field("_interactable", ENCORE_BASE_FIELD(Dropdown, _interactable))
        .Field("_targetGraphic", ENCORE_BASE_FIELD(Dropdown, _target))
        .Field("_options", &Dropdown::_options)
        .Field("_value", &Dropdown::_value)
        .Field("_caption", &Dropdown::_caption)
        .Validate([](const Dropdown& d, Validation& v) {
            // With three options 0 to 2 pass and 3 fails. An empty list has no upper limit to
            // compare with, so any value from 0 up passes, while a negative one fails in both
            // cases. The size is cast to int so that the comparison stays signed.
            if (d._value < 0 || (!d._options.empty() && d._value >= static_cast<int>(d._options.size())))
                v.Error("_value", "must index _options");
        });
}

void TextInput::Register(DataRegistry& r) {
    r.Component<TextInput>("TextInput")
        .Field("_interactable", ENCORE_BASE_FIELD(TextInput, _interactable))
        .Field("_targetGraphic", ENCORE_BASE_FIELD(TextInput, _target))
        .Field("_text", &TextInput::_text)
        .Field("_characterLimit", &TextInput::_limit)
        .Field("_textLabel", &TextInput::_label)
        .Field("_placeholder", &TextInput::_placeholder)
        .Validate([](const TextInput& t, Validation& v) {
            // Zero passes; only negative limits are refused.
            if (t._limit < 0) v.Error("_characterLimit", "must not be negative");
        });
}

// A snap time of zero is valid, but the swipe threshold must lie strictly inside its range.
void ScrollSnapList::Register(DataRegistry& r) {
    r.Component<ScrollSnapList>("ScrollSnapList")
        .Field("_snapTime", &ScrollSnapList::_snapTime)
        .Field("_swipeThreshold", &ScrollSnapList::_swipeThreshold)
        .Validate([](const ScrollSnapList& s, Validation& v) {
            if (s._snapTime < 0) v.Error("_snapTime", "must not be negative");
            // Unlike the other 0..1 checks, both ends are excluded: 0.5 passes, 0 and 1 do not.
            if (s._swipeThreshold <= 0 || s._swipeThreshold >= 1) v.Error("_swipeThreshold", "must lie between 0 and 1");
        });
}

void GridLayout::Register(DataRegistry& r) {
    r.Component<GridLayout>("GridLayout")
        .Field("_cellSize", &GridLayout::_cellSize)
        .Field("_spacing", &GridLayout::_spacing)
        .Field("_padding", &GridLayout::_padding)
        .Field("_cellsPerRow", &GridLayout::_cellsPerRow)
        .Field("_centerRows", &GridLayout::_centerRows)
        .Validate([](const GridLayout& g, Validation& v) {
            // A row needs room for one cell at least, so 0 and negative counts are errors. Cell
            // size, spacing and padding are not checked.
            if (g._cellsPerRow < 1) v.Error("_cellsPerRow", "must be at least 1");
        });
}

// It has no stored fields; registering the bare type still lets data name the component.
void SafeAreaLayout::Register(DataRegistry& r) { r.Component<SafeAreaLayout>("SafeAreaLayout"); }

#undef ENCORE_BASE_FIELD

} // namespace encore
