// A perspective camera at its node's pose: field of view, clip planes, what it clears to (the
// sky, a solid colour, or depth only) and where it renders (the screen or a render texture).
// Cameras render in order of `depth`; the first enabled screen camera is the main one.
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Component.h"

namespace encore {

enum class CameraClear { Skybox, SolidColor, DepthOnly };

class Camera : public Component {
public:
    Camera();
    ~Camera() override;

    std::string_view TypeName() const override { return "Camera"; }

    /// Vertical field of view, degrees.
    float fieldOfView = 60.0f;
    /// Clip planes, world units from the camera.
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    CameraClear clearFlags = CameraClear::Skybox;
    /// Clear colour for SolidColor (and for Skybox when no sky material is set).
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    /// Render order; lower first.
    float depth = 0.0f;
    /// Layers drawn (bit per node layer).
    std::uint32_t cullingMask = 0xffffffffu;
    /// Renders into this texture instead of the screen when set.
    RenderTexturePtr targetTexture;

    /// World to view transform (view space: X right, Y up, looking down -Z as GL expects).
    Mat4 ViewMatrix() const;
    /// Projection for the given width / height aspect.
    Mat4 ProjectionMatrix(float aspect) const;
    /// A world point to screen pixels (lower-left origin) and its distance along the view (z).
    Vec3 WorldToScreenPoint(const Vec3& world, Vec2 screenSize) const;
    /// The first enabled camera that renders to the screen, lowest depth first; nullptr if none.
    /// Looks at the cameras only (they keep a list of themselves), not at every component.
    static Camera* Main();
};

} // namespace encore
