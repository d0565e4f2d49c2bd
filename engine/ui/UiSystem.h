// The user interface of a runtime: lays out every canvas, keeps the draw order, hit-tests the
// pointer against elements that catch it (through faders, canvases, active flags and draw order),
// routes presses, releases, clicks and drags, holds the keyboard focus for text inputs, and draws
// everything in one batched 2D pass after the 3D scene. Owns the UI atlas, sprites and font.
#pragma once

#include "engine/scene/Runtime.h"
#include "engine/ui/ComponentCache.h"
#include "engine/ui/FontFace.h"
#include "engine/ui/GlyphOutlines.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UiAtlas.h"
#include "engine/ui/UiMesh.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace encore {

class AssetFolders;
class Canvas;
class Component;
class Graphic;
class Localization;
class RectTransform;
class Selectable;
class TextInput;
class UiRenderer;
class UiScreen;
enum class UiKey;

/// One drawn element in draw order.
struct UiElement {
    Graphic* graphic;
    RectTransform* rect;
    float alpha;            ///< faders' combined alpha
    bool blocksPointerHits; ///< faders let hits through
};

class RawInput;
/// The pointer as the platform's raw input reports it this frame: touch 0 if a finger is down
/// (released on its Ended or Canceled frame), otherwise the mouse.
PointerState PointerFromRawInput(const RawInput& input);

class UiSystem : public Service {
public:
    explicit UiSystem(Runtime& runtime);
    ~UiSystem() override;

    UiScreen& Screen() { return _screen; }
    UiAtlas& Atlas() { return _atlas; }
    SpriteLibrary& Sprites() { return _sprites; }
    /// Outline pictures of the font's glyphs, in a page of their own.
    GlyphOutlines& Outlines() { return _outlines; }
    /// Adds the sprite files of `folders` to the sprites (faults are logged); returns how many.
    /// On creation the built-in shapes and, when the runtime's data service is configured
    /// already, its sprite files are put in at once: copied from the runtime's sprite cache when
    /// it has one made from the same pictures, else drawn (and the cache saved).
    std::size_t LoadSpriteAssets(const AssetFolders& folders);
    /// The font of text labels (nullptr: labels draw nothing).
    FontFace* Font() const { return _font.get(); }
    void SetFont(std::unique_ptr<FontFace> font) { _font = std::move(font); }
    /// Takes a renderer font (by name, at `pixels` per em for its pictures) for text labels;
    /// false (logged by the font) when it cannot be found.
    bool LoadFont(std::string_view name = "DejaVuSans-Bold", int pixels = 48);
    /// Makes the font's glyph of every character of `utf8` ready now (rasterised and in the
    /// atlas), so that text showing them later draws without first-use work; nothing without a
    /// font.
    void PrepareGlyphs(std::string_view utf8);
    /// Prepares (as PrepareGlyphs) every glyph the interface can show in the current language:
    /// printable ASCII (numbers, signs, untranslated words) and the characters of every text of
    /// the language. A built level calls it, so that no running frame meets a new glyph.
    void PrepareLanguageGlyphs(Localization& localization);

    /// The camera world-space canvases are seen through: view-projection and rotation. Until
    /// this is called they are seen through the main camera as it stands when the interface is
    /// laid out, that is the camera the scene renders with.
    void SetWorldCamera(const Mat4& viewProjection, const Quat& rotation);

    // --- layout --------------------------------------------------------------------------------
    /// Lays out every canvas and rebuilds the draw order (hit tests and drawing do it too).
    void Layout();
    /// Elements in draw order (later ones on top), as of the last layout.
    const std::vector<UiElement>& Elements() const { return _elements; }

    // --- pointer -------------------------------------------------------------------------------
    /// The topmost element that catches a pointer at `screen` (pixels), or nullptr.
    Graphic* HitTest(Vec2 screen);
    /// Whether any element catches a pointer at `screen`.
    bool IsPointerOverUI(Vec2 screen) { return HitTest(screen) != nullptr; }
    /// Routes one pointer sample: press, hold (drag) and release.
    void ProcessPointer(const PointerState& state);
    /// When set, sampled once per frame in the input phase and routed.
    void SetPointerSource(std::function<PointerState()> source) { _pointerSource = std::move(source); }
    /// Feeds the pointer from the platform's raw input every frame (the first touch, else the
    /// mouse), after the raw input built the frame's state; the screen size follows it too. The
    /// keyboard follows the platform too (UsePlatformKeyboard).
    void UsePlatformPointer();
    /// Feeds the raw input's typed text and editing keys to the focused text field every frame,
    /// after the raw input built the frame's state.
    void UsePlatformKeyboard();

    // --- keyboard ----------------------------------------------------------------------------
    TextInput* Focused() const;
    void SetFocus(TextInput* input);
    /// True while a text input is focused (the platform should deliver typed text).
    bool WantsTextInput() const { return Focused() != nullptr; }
    /// Typed text (UTF-8) for the focused input.
    void TypeText(std::string_view utf8);
    void PressKey(UiKey key);

    // --- drawing -------------------------------------------------------------------------------
    /// Builds the 2D pass's triangles on the CPU (lays out first).
    void BuildMesh(UiMesh& mesh);
    /// Installs the 2D pass as a render-phase hook; call with a GL context current and after the
    /// 3D renderer installed its own hook, so the interface draws over the scene.
    void EnableDrawing();
    /// Draws now into the current framebuffer (needs EnableDrawing's renderer).
    void Draw();

    // --- canvases ------------------------------------------------------------------------------
    void RegisterCanvas(Canvas& canvas);
    void UnregisterCanvas(Canvas& canvas);

private:
    /// What each component is, found once per component (dynamic casts are slow per frame).
    struct Parts {
        RectTransform* rect = nullptr;
        Canvas* canvas = nullptr;
        GroupFader* fader = nullptr;
        Graphic* graphic = nullptr;
        Selectable* selectable = nullptr;
        ChildLayout* childLayout = nullptr;
    };
    /// The creation's sprites (see LoadSpriteAssets).
    void FillSprites(const AssetFolders* folders);
    const Parts& PartsOf(Component* c);
    struct Layer {
        int sortOrder;
        std::size_t sequence;
        std::vector<UiElement> elements;
    };
    std::size_t OpenLayer(int sortOrder);
    static constexpr std::size_t kLayerElements = 64; // room a new layer starts with (pop-ups join it later)
    static constexpr std::size_t kReadyLayers = 16;
    void Visit(Node& node, const RectTransform& rect, const Mat4& clipFromRoot, const GroupFader::Effect& effect, std::size_t layer);
    Component* FindPointerHandler(Node* from) const;
    Component* FindDragHandler(Node* from) const;
    PointerEventData EventData(const PointerState& s) const;

    Runtime& _runtime;
    UiScreen& _screen;
    UiAtlas _atlas;
    SpriteLibrary _sprites;
    GlyphOutlines _outlines{_atlas};
    std::unique_ptr<FontFace> _font;
    std::vector<Ref<Canvas>> _canvases;
    static constexpr std::size_t kPartsSlots = 2048; // a few hundred interface components live at once
    ComponentCache<Parts> _parts{kPartsSlots};
    std::vector<Layer> _layers;    // the first _layerCount are this layout's; the rest keep their storage
    std::size_t _layerCount = 0;
    std::vector<UiElement> _elements;
    void TakeMainCamera();

    bool _followMainCamera = true;
    Mat4 _worldViewProjection{1.0f};
    Quat _cameraRotation{1.0f, 0.0f, 0.0f, 0.0f};

    PointerState _pointer;
    Vec2 _pressPosition{0.0f};
    Ref<Component> _pressHandler;
    Ref<Component> _dragHandler;
    bool _dragging = false;
    std::function<PointerState()> _pointerSource;
    Ref<Component> _focus;

    std::unique_ptr<UiRenderer> _renderer;
    UiMesh _mesh;
    int _inputHook = 0;
    int _keyboardHook = 0;
    int _renderHook = 0;
};

} // namespace encore
