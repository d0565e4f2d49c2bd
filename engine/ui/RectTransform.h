// The rectangle of a user-interface node: anchors in the parent's rectangle, pivot, anchored
// position and size delta. Rotation and scale are the node's own local rotation and scale. The
// UI system lays rectangles out before hit tests and drawing and writes the pivot's position into
// the node's local position, so node transforms of UI nodes agree with the layout.
#pragma once

#include "engine/math/Rect.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

namespace encore {

class DataRegistry;

class RectTransform : public Component {
public:
    std::string_view TypeName() const override { return "RectTransform"; }

    /// Lower-left anchor as a fraction of the parent rectangle.
    Vec2 AnchorMin() const { return _anchorMin; }
    void SetAnchorMin(Vec2 a) { _anchorMin = a; }
    /// Upper-right anchor as a fraction of the parent rectangle.
    Vec2 AnchorMax() const { return _anchorMax; }
    void SetAnchorMax(Vec2 a) { _anchorMax = a; }
    void SetAnchors(Vec2 min, Vec2 max) { _anchorMin = min; _anchorMax = max; }
    /// Fills the parent: anchors (0,0)-(1,1), zero size delta and position.
    void Stretch();
    /// The point the rectangle rotates and scales about, as a fraction of its own size.
    Vec2 Pivot() const { return _pivot; }
    void SetPivot(Vec2 p) { _pivot = p; }
    /// Pivot position relative to the anchor reference point, canvas units.
    Vec2 AnchoredPosition() const { return _anchoredPosition; }
    void SetAnchoredPosition(Vec2 p) { _anchoredPosition = p; }
    /// Size minus the span between the anchors, canvas units.
    Vec2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vec2 s) { _sizeDelta = s; }
    /// Sets the size along one or both axes while keeping the anchors (canvas units).
    void SetSize(Vec2 size);

    /// The rectangle in its own space (origin at the pivot), canvas units; valid after layout.
    const Rect& LocalRect() const { return _rect; }
    Vec2 Size() const { return {_rect.width, _rect.height}; }
    /// Local space to the root canvas's space (screen pixels for screen canvases, world
    /// units for world canvases); valid after layout.
    const Mat4& RootFromLocal() const { return _rootFromLocal; }
    /// Local space to clip space of the UI camera; valid after layout.
    const Mat4& ClipFromLocal() const { return _clipFromLocal; }
    /// Axis-aligned bounds of the rectangle in the root canvas's space (screen pixels for a
    /// screen canvas); valid after layout.
    Rect RootRect() const;
    /// Converts a screen point (pixels, lower-left origin) to a point of the local rectangle
    /// plane; false when the point's ray misses the plane.
    bool ScreenToLocal(Vec2 screen, Vec2 screenSize, Vec2& local) const;
    /// True once the rectangle was laid out at least once.
    bool LaidOut() const { return _laidOut; }

    /// Computes this rectangle inside a parent rectangle given in the parent's own space;
    /// writes the node's local position. Used by the layout pass.
    void LayOut(const Rect& parentRect, const Mat4& parentRootFromLocal, const Mat4& clipFromRoot);
    /// Lays this rectangle out as a root with an explicit size and matrix.
    void LayOutRoot(Vec2 size, const Mat4& rootFromLocal, const Mat4& clipFromRoot);
    static void Register(DataRegistry& registry);

private:
    Vec2 _anchorMin{0.5f, 0.5f};
    Vec2 _anchorMax{0.5f, 0.5f};
    Vec2 _pivot{0.5f, 0.5f};
    Vec2 _anchoredPosition{0.0f};
    Vec2 _sizeDelta{100.0f, 100.0f};
    Rect _rect;
    Mat4 _rootFromLocal{1.0f};
    Mat4 _clipFromLocal{1.0f};
    bool _laidOut = false;
};

/// Creates a child node carrying a RectTransform (and returns the rectangle).
RectTransform& CreateUiNode(Node& parent, std::string name);

} // namespace encore
