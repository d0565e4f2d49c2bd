/*
 * Runs the interface: it lays out the canvases, routes pointer and keyboard input to components,
 * and builds the mesh that is drawn. Layout is the centre of it. It walks the node trees and
 * leaves _elements as a flat list of graphics from back to front, which BuildMesh reads forwards
 * and HitTest backwards, so the graphic seen on top is the one that is hit. That list holds plain
 * pointers, so both lay out again before they read it. Input and drawing are driven by frame
 * hooks, and components are held across frames through Ref, which can turn empty.
 */
#include "engine/ui/UiSystem.h"

#include "engine/data/DataService.h"
#include "engine/platform/Localization.h"
#include "engine/platform/RawInput.h"
#include "engine/render/Camera.h"
#include "engine/scene/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GroupFader.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/SpriteAssetFiles.h"
#include "engine/ui/SpriteAtlasCache.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/UiFont.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiScreen.h"
#include "engine/ui/Utf8.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace encore {

UiSystem::UiSystem(Runtime& runtime)
    : _runtime(runtime), _screen(runtime.GetService<UiScreen>()), _atlas(1024), _sprites(_atlas, SpriteLibrary::Start::Empty) {
    // Layers made up front: a canvas that sorts on its own (a pop-up's) opening in a running
    // frame finds one with room.
    _layers.resize(kReadyLayers);
    for (Layer& layer : _layers) layer.elements.reserve(kLayerElements);
    _elements.reserve(kReadyLayers * kLayerElements / 4);
    // Does nothing until a pointer source is set, so a test can feed ProcessPointer itself.
    _inputHook = runtime.AddHook(FramePhase::Input, [this] {
        if (_pointerSource) ProcessPointer(_pointerSource());
    });
    DataService* data = runtime.FindService<DataService>();
    FillSprites(data && data->Configured() ? &data->Folders() : nullptr);
}

// Tries the saved atlas first; on a miss it builds the sprites and saves the result. The key is
// taken while the atlas is still as the constructor made it, and the same key serves both the
// lookup and the save. Without folders only the built-in shapes are added.
void UiSystem::FillSprites(const AssetFolders* folders) {
    const SpriteAtlasCache* cache = _runtime.FindService<SpriteAtlasCache>();
    const std::uint64_t key = cache ? SpriteAtlasCache::Key(_atlas, folders) : 0;
    if (cache && cache->Restore(key, _atlas, _sprites)) return;
    _sprites.AddBuiltIns();
    DataErrors errors;
    if (folders) SpriteAssetFiles::LoadInto(_sprites, *folders, errors);
    for (const std::string& line : errors.Lines()) Log::Error(line);
    // A faulty sprite file is not saved over: its faults are told again on every start.
    if (cache && errors.Empty()) cache->Save(key, _atlas, _sprites);
}

// Adds to the sprites already there and returns how many were added; faults are logged and do not
// stop the caller.
std::size_t UiSystem::LoadSpriteAssets(const AssetFolders& folders) {
    DataErrors errors;
    const std::size_t added = SpriteAssetFiles::LoadInto(_sprites, folders, errors);
    for (const std::string& line : errors.Lines()) Log::Error(line);
    return added;
}

// The hooks capture `this`, so they must be gone before the members are.
UiSystem::~UiSystem() {
    _runtime.RemoveHook(_inputHook);
    if (_keyboardHook) _runtime.RemoveHook(_keyboardHook);
    if (_renderHook) _runtime.RemoveHook(_renderHook);
}

// On failure the earlier font stays in use. A new font starts with no glyphs, so glyphs prepared
// before have to be prepared again.
bool UiSystem::LoadFont(std::string_view name, int pixels) {
    FontPtr font = Font::Get(name, pixels);
    if (!font) return false;
    _font = std::make_unique<UiFont>(std::move(font), _atlas);
    return true;
}

void UiSystem::PrepareGlyphs(std::string_view utf8) {
    if (!_font) return;
    // No step in the loop head: Next moves `at` past the character it reads.
    for (std::size_t at = 0; at < utf8.size();)
        _font->Glyph(utf8::Next(utf8, at));
}

void UiSystem::PrepareLanguageGlyphs(Localization& localization) {
    if (!_font) return;
    // Printable ASCII, space to tilde, so typed text and numbers are ready even if no translated
    // text contains them.
    for (char32_t c = U' '; c < U'\x7f'; ++c)
        _font->Glyph(c);
    localization.ForEachText([this](std::string_view text) { PrepareGlyphs(text); });
}

// From here on Layout no longer takes the main camera's view; the values given stay until the next
// call.
void UiSystem::SetWorldCamera(const Mat4& viewProjection, const Quat& rotation) {
    _followMainCamera = false;
    _worldViewProjection = viewProjection;
    _cameraRotation = rotation;
}

// The main camera's view of the world at the screen's aspect, as the renderer draws it. Without
// a main camera the last view stays.
void UiSystem::TakeMainCamera() {
    const Camera* camera = Camera::Main();
    if (!camera) return;
    const Vec2 screen = _screen.Size();
    // The floor of one pixel keeps a screen of zero height from dividing by zero.
    const float aspect = screen.x / std::max(screen.y, 1.0f);
    _worldViewProjection = camera->ProjectionMatrix(aspect) * camera->ViewMatrix();
    _cameraRotation = camera->GetNode().Rotation();
}

void UiSystem::RegisterCanvas(Canvas& canvas) { _canvases.emplace_back(&canvas); }

void UiSystem::UnregisterCanvas(Canvas& canvas) {
    // Drops references to destroyed canvases in the same pass.
    std::erase_if(_canvases, [&](const Ref<Canvas>& c) { return c.Get() == &canvas || !c; });
}

// --- layout ------------------------------------------------------------------------------------

const UiSystem::Parts& UiSystem::PartsOf(Component* c) {
    // The casts run once per component and the answers are kept, since Visit asks for every live
    // component of the interface in every layout. A null member means the component is not of that
    // kind.
    auto [parts, known] = _parts.FindOrAdd(*c);
    if (known) return parts;
    parts.rect = dynamic_cast<RectTransform*>(c);
    parts.canvas = dynamic_cast<Canvas*>(c);
    parts.fader = dynamic_cast<GroupFader*>(c);
    parts.graphic = dynamic_cast<Graphic*>(c);
    parts.selectable = dynamic_cast<Selectable*>(c);
    parts.childLayout = dynamic_cast<ChildLayout*>(c);
    return parts;
}

// The next layer of this layout; layers of earlier layouts are reused so a layout per frame
// keeps its lists' storage.
std::size_t UiSystem::OpenLayer(int sortOrder) {
    // Callers get an index and not a reference, because growing _layers here moves the layers.
    if (_layerCount == _layers.size()) _layers.emplace_back().elements.reserve(kLayerElements);
    Layer& layer = _layers[_layerCount];
    layer.sortOrder = sortOrder;
    layer.sequence = _layerCount;
    layer.elements.clear();
    return _layerCount++;
}

// Visits each active root canvas into a layer of its own, then sorts the layers and joins their
// elements into _elements. It may run several times in a frame, for hits and for drawing, so it
// starts from empty lists each time.
void UiSystem::Layout() {
    _layerCount = 0;
    _elements.clear();
    // Must come before the loop below, which uses the pointers without a null check.
    std::erase_if(_canvases, [](const Ref<Canvas>& c) { return !c; });
    if (_followMainCamera) TakeMainCamera();
    const Vec2 screen = _screen.Size();
    // Maps pixels with Y up to clip space: on a screen 1080 wide, x = 540 lands at 0 and x = 1080
    // at 1.
    const Mat4 screenClip = glm::ortho(0.0f, screen.x, 0.0f, screen.y, -1000.0f, 1000.0f);
    for (const Ref<Canvas>& ref : _canvases) {
        Canvas* canvas = ref.Get();
        if (!canvas->IsActiveAndEnabled() || !canvas->IsRoot()) continue;
        Node& node = canvas->GetNode();
        auto* rect = node.GetComponent<RectTransform>();
        if (!rect) continue;
        Mat4 clipFromRoot{1.0f};
        if (canvas->RenderMode() == CanvasRenderMode::ScreenSpace) {
            // Root space is screen pixels; the canvas is centred on the screen and scaled.
            const auto* scaler = node.GetComponent<CanvasScaler>();
            const float scale = scaler && scaler->Enabled() ? scaler->ScaleFactor(screen) : 1.0f;
            rect->SetPivot(Vec2{0.5f});
            node.SetLocalPosition(Vec3{screen * 0.5f, 0.0f});
            node.SetLocalRotation(math::kIdentity);
            node.SetLocalScale(Vec3{scale});
            const Mat4 rootFromLocal = glm::scale(glm::translate(Mat4{1.0f}, Vec3{screen * 0.5f, 0.0f}), Vec3{scale});
            // The canvas is laid out in its own units and scaled up afterwards: at scale 2, a 1080
            // x 1920 screen gives a root of 540 x 960.
            rect->LayOutRoot(screen / scale, rootFromLocal, screenClip);
            clipFromRoot = screenClip;
        } else {
            // Turned before LocalToWorld is read, so the new rotation counts in this same layout.
            if (canvas->FaceCamera()) node.SetRotation(_cameraRotation);
            rect->LayOutRoot(rect->SizeDelta(), node.LocalToWorld(), _worldViewProjection);
            clipFromRoot = _worldViewProjection;
        }
        Visit(node, *rect, clipFromRoot, GroupFader::EffectOn(node), OpenLayer(canvas->SortOrder()));
    }
    const auto used = _layers.begin() + static_cast<std::ptrdiff_t>(_layerCount);
    // Layers of one sort order keep their opening order; the order is total, so an in-place
    // sort gives the stable order without a merge buffer.
    std::sort(_layers.begin(), used, [](const Layer& a, const Layer& b) {
        return a.sortOrder != b.sortOrder ? a.sortOrder < b.sortOrder : a.sequence < b.sequence;
    });
    for (auto it = _layers.begin(); it != used; ++it) _elements.insert(_elements.end(), it->elements.begin(), it->elements.end());
}

// Adds a node's own graphics before it goes into the children, so children draw over their parent
// and later siblings over earlier ones. The caller has laid out `rect` and merged this node's
// faders into `effect`; the loop over the children does the same for the next level.
void UiSystem::Visit(Node& node, const RectTransform& rect, const Mat4& clipFromRoot, const GroupFader::Effect& effect,
                     std::size_t layer) {
    // `rect` is this node's rectangle, already laid out; `effect` includes this node's faders.
    ChildLayout* childLayout = nullptr;
    for (std::size_t i = 0; i < node.ComponentCount(); ++i) {
        Component* c = node.ComponentAt(i);
        if (c->IsDestroyed() || !c->Enabled()) continue;
        const Parts& parts = PartsOf(c);
        if (parts.graphic) {
            // The layer is looked up by index each time, because a nested canvas may have made
            // _layers grow.
            _layers[layer].elements.push_back(
                UiElement{parts.graphic, const_cast<RectTransform*>(&rect), effect.alpha, effect.blocksPointerHits});
        }
        if (parts.selectable) parts.selectable->ApplyState(effect.interactable);
        // The first enabled child layout wins; others on the same node are ignored.
        if (!childLayout) childLayout = parts.childLayout;
    }
    // Called before the loop below lays out the children, so the arrangement comes first and their
    // rectangles are computed after it.
    if (childLayout) childLayout->ArrangeChildren(const_cast<RectTransform&>(rect));

    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        Node* child = node.Child(i);
        if (!child->ActiveSelf() || child->IsDestroyed()) continue;
        RectTransform* childRect = nullptr;
        Canvas* nested = nullptr;
        // A copy for each child, so one child's fader does not reach its siblings.
        GroupFader::Effect childEffect = effect;
        for (std::size_t k = 0; k < child->ComponentCount(); ++k) {
            Component* c = child->ComponentAt(k);
            if (c->IsDestroyed()) continue;
            const Parts& parts = PartsOf(c);
            if (!childRect) childRect = parts.rect;
            // Taken even when the canvas is disabled, because the check below needs to see that.
            // Faders, in contrast, count only while enabled.
            if (parts.canvas) nested = parts.canvas;
            if (GroupFader* fader = parts.fader; fader && fader->Enabled()) {
                // Alphas multiply down the tree: 0.5 inside 0.5 shows at 0.25. The two flags can
                // only be switched off on the way down, never on again.
                childEffect.alpha *= fader->Alpha();
                childEffect.interactable = childEffect.interactable && fader->Interactable();
                childEffect.blocksPointerHits = childEffect.blocksPointerHits && fader->BlocksPointerHits();
            }
        }
        // The whole subtree is left out, even if deeper nodes have rectangles.
        if (!childRect) continue;                    // not part of the interface
        if (nested && !nested->Enabled()) continue;  // a switched-off canvas hides its subtree
        childRect->LayOut(rect.LocalRect(), rect.RootFromLocal(), clipFromRoot);
        std::size_t childLayer = layer;
        // Without its own sorting, a nested canvas stays in its parent's layer and draws in tree
        // order.
        if (nested && nested->OverrideSorting()) {
            childLayer = OpenLayer(nested->SortOrder());
        }
        Visit(*child, *childRect, clipFromRoot, childEffect, childLayer);
    }
}

// --- pointer -----------------------------------------------------------------------------------

Graphic* UiSystem::HitTest(Vec2 screen) {
    // Works from current rectangles, since nodes may have moved or gone since the last layout.
    Layout();
    const Vec2 size = _screen.Size();
    for (auto it = _elements.rbegin(); it != _elements.rend(); ++it) {
        // Graphics that do not block let the pointer through to what lies behind. Alpha is not
        // looked at, so a graphic faded to zero can still be hit, though BuildMesh skips it.
        if (!it->blocksPointerHits || !it->graphic->BlocksPointerHits()) continue;
        Vec2 local;
        if (it->rect->ScreenToLocal(screen, size, local) && it->rect->LocalRect().Contains(local)) return it->graphic;
    }
    return nullptr;
}

// Climbs from the node to the root and returns the first active handler, so a press on a label
// reaches the control around it. A null node gives null.
Component* UiSystem::FindPointerHandler(Node* from) const {
    for (Node* n = from; n; n = n->Parent()) {
        for (std::size_t i = 0; i < n->ComponentCount(); ++i) {
            Component* c = n->ComponentAt(i);
            if (!c->IsDestroyed() && c->IsActiveAndEnabled() && dynamic_cast<PointerHandler*>(c)) return c;
        }
    }
    return nullptr;
}

// Searched apart from the pointer handler, so one press can have two receivers: a button gets the
// press while a list further up gets the drag.
Component* UiSystem::FindDragHandler(Node* from) const {
    for (Node* n = from; n; n = n->Parent()) {
        for (std::size_t i = 0; i < n->ComponentCount(); ++i) {
            Component* c = n->ComponentAt(i);
            if (!c->IsDestroyed() && c->IsActiveAndEnabled() && dynamic_cast<DragHandler*>(c)) return c;
        }
    }
    return nullptr;
}

// The movement is measured from _pointer, so this must be called before _pointer takes the new
// state: from x = 100 to 130 it gives 30, afterwards it would give 0.
PointerEventData UiSystem::EventData(const PointerState& s) const {
    return PointerEventData{s.position, _pressPosition, s.position - _pointer.position, _screen.Size()};
}

// Compares the new state with the last one and handles one of four cases: press, hold, release, or
// moving without a press. Handlers are chosen at the press and kept until the release, so a drag
// goes on after the pointer leaves the component.
void UiSystem::ProcessPointer(const PointerState& state) {
    const bool wasPressed = _pointer.pressed;
    if (state.pressed && !wasPressed) {
        _pressPosition = state.position;
        const PointerEventData e = EventData(state);
        _pointer = state;
        Graphic* hit = HitTest(state.position);
        Node* hitNode = hit ? &hit->GetNode() : nullptr;
        // A press outside the focused input ends its edit, and does so before the pressed control
        // hears of the press. A press on the input or on a node inside it leaves the edit alone.
        if (TextInput* focused = Focused(); focused && !(hitNode && (hitNode == &focused->GetNode() || hitNode->IsChildOf(focused->GetNode()))))
            focused->EndEdit(false);
        Component* handler = FindPointerHandler(hitNode);
        _pressHandler = handler;
        _dragHandler = FindDragHandler(hitNode);
        _dragging = false;
        if (handler) dynamic_cast<PointerHandler*>(handler)->OnPointerDown(e);
        // With no threshold the drag starts at the press itself, without waiting for movement.
        if (auto* d = _dragHandler.Get(); d && dynamic_cast<DragHandler*>(d)->DragThreshold() <= 0.0f) {
            _dragging = true;
            dynamic_cast<DragHandler*>(d)->OnBeginDrag(e);
        }
        return;
    }
    if (state.pressed && wasPressed) {
        const PointerEventData e = EventData(state);
        _pointer = state;
        if (Component* d = _dragHandler.Get()) {
            auto* drag = dynamic_cast<DragHandler*>(d);
            // Measured from the press and not from the last frame, so slow movement adds up: with
            // a threshold of 10, two steps of 6 in one direction start the drag on the second.
            // That frame sends OnBeginDrag and then OnDrag.
            if (!_dragging && glm::length(state.position - _pressPosition) >= drag->DragThreshold()) {
                _dragging = true;
                drag->OnBeginDrag(e);
            }
            if (_dragging) drag->OnDrag(e);
        }
        return;
    }
    if (!state.pressed && wasPressed) {
        const PointerEventData e = EventData(state);
        _pointer = state;
        Component* pressed = _pressHandler.Get();
        if (pressed) dynamic_cast<PointerHandler*>(pressed)->OnPointerUp(e);
        const bool dragged = _dragging;
        // Fetched again here, after OnPointerUp has run the component's own code.
        if (Component* d = _dragHandler.Get(); d && _dragging) dynamic_cast<DragHandler*>(d)->OnEndDrag(e);
        _dragging = false;
        // A drag that another component took over is not a click; a control that is its own
        // drag handler (a slider) may still be clicked.
        const bool dragTakenElsewhere = dragged && _dragHandler.Get() != pressed;
        if (pressed && !dragTakenElsewhere) {
            Graphic* hit = HitTest(state.position);
            // A click needs the release to land on something that leads to the same handler;
            // sliding off a button and letting go does nothing.
            if (hit && FindPointerHandler(&hit->GetNode()) == pressed) dynamic_cast<PointerHandler*>(pressed)->OnPointerClick(e);
        }
        _pressHandler.Reset();
        _dragHandler.Reset();
        return;
    }
    // Keeps the position current between presses, so the next press reports only its last
    // movement.
    _pointer = state;
}

void UiSystem::UsePlatformPointer() {
    RawInput& input = _runtime.GetService<RawInput>();
    // Hooks of a phase run in the order they were added: add ours again, after the raw input's.
    _runtime.RemoveHook(_inputHook);
    _inputHook = _runtime.AddHook(FramePhase::Input, [this] {
        if (_pointerSource) ProcessPointer(_pointerSource());
    });
    // Its hook is added after the pointer's, so a press that moves the focus is handled before the
    // frame's typed text.
    UsePlatformKeyboard();
    _pointerSource = [this, &input] {
        // The size is set before the pointer is processed, so the hit test lays out for this
        // frame's screen.
        _screen.SetSize(input.ScreenSize());
        return PointerFromRawInput(input);
    };
}

void UiSystem::UsePlatformKeyboard() {
    RawInput& input = _runtime.GetService<RawInput>();
    if (_keyboardHook) _runtime.RemoveHook(_keyboardHook);
    // After the raw input's own hook, which builds the frame's list.
    _keyboardHook = _runtime.AddHook(FramePhase::Input, [this, &input] {
        for (const TypedInput& typed : input.Typed()) {
            // An entry with text is typed and its key is not looked at.
            if (!typed.text.empty()) {
                TypeText(typed.text);
                continue;
            }
            switch (typed.key) {
            case RawKey::Backspace: PressKey(UiKey::Backspace); break;
            case RawKey::Enter: PressKey(UiKey::Enter); break;
            case RawKey::Escape: PressKey(UiKey::Escape); break;
            }
        }
    });
}

// Touch comes before the mouse, and only the first touch counts. An ended or cancelled touch is
// reported as not pressed but keeps its position, which is where the release is tested.
PointerState PointerFromRawInput(const RawInput& input) {
    if (input.TouchCount() > 0) {
        const Touch& t = input.GetTouch(0);
        return PointerState{t.position, t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled};
    }
    return PointerState{input.MousePosition(), input.MouseButton()};
}

// --- keyboard ----------------------------------------------------------------------------------

TextInput* UiSystem::Focused() const {
    auto* input = dynamic_cast<TextInput*>(_focus.Get());
    return input && input->IsActiveAndEnabled() && input->IsFocused() ? input : nullptr;
}

void UiSystem::SetFocus(TextInput* input) {
    TextInput* previous = Focused();
    // Changed before the old input ends its edit, so code run by EndEdit already finds the new
    // focus.
    _focus = input;
    if (previous && previous != input) previous->EndEdit(false);
}

void UiSystem::TypeText(std::string_view utf8) {
    if (TextInput* input = Focused()) input->Type(utf8);
}

void UiSystem::PressKey(UiKey key) {
    if (TextInput* input = Focused()) input->PressKey(key);
}

// --- drawing -----------------------------------------------------------------------------------

void UiSystem::BuildMesh(UiMesh& mesh) {
    Layout();
    mesh.Clear();
    UiMeshBuilder builder(mesh);
    for (const UiElement& e : _elements) {
        // An element under a fully faded group adds no vertices, though it was laid out.
        if (e.alpha <= 0.0f) continue;
        builder.SetTransform(e.rect->ClipFromLocal(), e.alpha);
        e.graphic->Populate(builder, *this, *e.rect);
    }
}

// May be called again: once the hook exists it does nothing, and after a failed set-up it tries
// anew.
void UiSystem::EnableDrawing() {
    if (_renderHook) return;
    _renderer = std::make_unique<UiRenderer>();
    if (!_renderer->Ready()) {
        _renderer.reset();
        return;
    }
    _renderHook = _runtime.AddHook(FramePhase::Render, [this] { Draw(); });
}

void UiSystem::Draw() {
    if (!_renderer) return;
    // Built before the renderer uploads the pages, so a glyph first packed while a graphic
    // populates is in the texture for this same frame.
    BuildMesh(_mesh);
    _renderer->Draw(_mesh, _atlas, _outlines.Page(), _screen.Size());
}

} // namespace encore
