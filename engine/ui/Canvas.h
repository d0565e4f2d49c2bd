// A user-interface root whose drawing (and hit testing) is switched on and off as a whole with
// the component's enabled flag. A root canvas is either laid over the screen (screen space) or
// carried by a 3D node (world space, optionally turned to face the UI camera). Nested canvases
// draw with their parent unless they override the sort order.
#pragma once

#include "engine/scene/Component.h"

namespace encore {

class DataRegistry;

enum class CanvasRenderMode { ScreenSpace, WorldSpace };

class Canvas : public Component {
public:
    std::string_view TypeName() const override { return "Canvas"; }

    CanvasRenderMode RenderMode() const { return _renderMode; }
    void SetRenderMode(CanvasRenderMode mode) { _renderMode = mode; }
    /// Root canvases, and nested ones that override sorting, draw in ascending sort order
    /// (later ones on top); equal orders keep creation order.
    int SortOrder() const { return _sortOrder; }
    void SetSortOrder(int order) { _sortOrder = order; }
    /// A nested canvas with this on draws in its own layer at SortOrder() instead of in place.
    bool OverrideSorting() const { return _overrideSorting; }
    void SetOverrideSorting(bool on) { _overrideSorting = on; }
    /// World space only: turn the canvas node to the UI camera's rotation at every layout.
    bool FaceCamera() const { return _faceCamera; }
    void SetFaceCamera(bool on) { _faceCamera = on; }

    /// True when no ancestor node carries a canvas.
    bool IsRoot() const;
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    CanvasRenderMode _renderMode = CanvasRenderMode::ScreenSpace;
    int _sortOrder = 0;
    bool _overrideSorting = false;
    bool _faceCamera = false;
};

} // namespace encore
