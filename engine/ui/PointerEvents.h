// The pointer as the UI sees it, and the interfaces of components that react to it. The pointer
// is a plain struct so the platform's raw input, tests and bots can all feed it.
#pragma once

#include "engine/math/Math.h"

namespace encore {

/// One sample of the pointer (the first touch or the mouse).
struct PointerState {
    Vec2 position{0.0f};  ///< screen pixels, origin at the lower-left corner, Y up
    bool pressed = false; ///< finger down or left button held
};

struct PointerEventData {
    Vec2 position{0.0f};      ///< current position, screen pixels
    Vec2 pressPosition{0.0f}; ///< where the press began, screen pixels
    Vec2 delta{0.0f};         ///< movement since the previous sample, screen pixels
    Vec2 screenSize{1.0f};    ///< pixels, for converting positions into rectangles
};

/// Receives presses that hit the component's node or a descendant without a handler of its own.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    /// Press and release on the same handler without a drag in between.
    virtual void OnPointerClick(const PointerEventData&) {}
};

/// Receives drags that start on the component's node or a descendant.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}
    /// Pixels the pointer must move before the drag begins (0: at once).
    virtual float DragThreshold() const { return 12.0f; }
};

class RectTransform;

/// A component that places its node's children during the layout pass.
class ChildLayout {
public:
    virtual ~ChildLayout() = default;
    virtual void ArrangeChildren(RectTransform& self) = 0;
};

} // namespace encore
