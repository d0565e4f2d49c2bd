// The screen the user interface lays out on: its size in pixels and its safe area (the part
// not covered by notches and rounded corners). The platform sets both; tests set them directly.
#pragma once

#include "engine/math/Rect.h"
#include "engine/scene/Runtime.h"

namespace encore {

class UiScreen : public Service {
public:
    explicit UiScreen(Runtime&) {}

    /// Screen size in pixels (width, height); 1080 x 1920 until the platform says otherwise.
    Vec2 Size() const { return _size; }
    /// Sets the size; the safe area becomes the whole screen unless it was set explicitly.
    void SetSize(Vec2 pixels);
    /// Safe area in pixels, origin at the lower-left corner of the screen, Y up.
    const Rect& SafeArea() const { return _safeArea; }
    void SetSafeArea(const Rect& pixels);
    /// The safe area as anchors of a rectangle that fills the screen: lower and upper corner,
    /// each component a fraction of the screen size.
    Vec2 SafeAreaAnchorMin() const;
    Vec2 SafeAreaAnchorMax() const;

private:
    Vec2 _size{1080.0f, 1920.0f};
    Rect _safeArea{0.0f, 0.0f, 1080.0f, 1920.0f};
    bool _safeAreaSet = false;
};

} // namespace encore
