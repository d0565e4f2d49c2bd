/*
 * Builds view and projection matrices from a node's pose and the lens fields, and maps world
 * points to pixels through both. Cameras enter a shared list on construction and leave it on
 * destruction. The search for the main camera walks that list, so it must stay free of dead
 * pointers.
 */
#include "engine/render/Camera.h"

#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace encore {

Mat4 Camera::ViewMatrix() const {
    // Encore's Z forward becomes GL's -Z: flip Z after the inverse camera pose.
    const Mat4 flip = glm::scale(Mat4{1.0f}, Vec3{1.0f, 1.0f, -1.0f});
    const Node& node = GetNode();
    const Mat4 pose = glm::translate(Mat4{1.0f}, node.Position()) * glm::mat4_cast(node.Rotation());
    return flip * glm::inverse(pose);
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
    // Near stays above zero and far beyond near, or the projection would divide by zero: near 0.3
    // with far 0.1 gives far 0.3003.
    const float nearPlane = std::max(nearClipPlane, 1e-4f);
    const float farPlane = std::max(farClipPlane, nearPlane * 1.001f);
    return glm::perspective(math::Clamp(fieldOfView, 1.0f, 179.0f) * math::kDegToRad, std::max(aspect, 1e-4f),
                            nearPlane, farPlane);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world, Vec2 screenSize) const {
    const Vec4 view = ViewMatrix() * Vec4(world, 1.0f);
    const Vec4 clip = ProjectionMatrix(screenSize.x / std::max(screenSize.y, 1.0f)) * view;
    // Clip w is the distance ahead of the camera, so it reaches zero in the camera's own plane.
    // Behind it, the returned z is negative.
    const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
    return Vec3{(clip.x / w * 0.5f + 0.5f) * screenSize.x, (clip.y / w * 0.5f + 0.5f) * screenSize.y, -view.z};
}

namespace {
// Every camera that exists, in creation order (main thread only).
std::vector<Camera*>& AllCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}
} // namespace

Camera::Camera() { AllCameras().push_back(this); }

Camera::~Camera() { std::erase(AllCameras(), this); }

Camera* Camera::Main() {
    Camera* best = nullptr;
    for (Camera* c : AllCameras()) {
        if (!c->IsActiveAndEnabled() || c->targetTexture) continue;
        // The strict comparison lets the camera created first win a tie.
        if (!best || c->depth < best->depth) best = c;
    }
    return best;
}

} // namespace encore
