/*
 * Resolves anchors, pivot and size delta into a rectangle whose origin is its pivot, plus matrices
 * to root and clip space. A parent must be laid out before its children, since LayOut takes the
 * parent's rectangle and matrix. RootRect and ScreenToLocal read these cached results, so changed
 * anchors or sizes show there after the next layout.
 */
#include "engine/ui/RectTransform.h"

#include <glm/gtc/matrix_transform.hpp>

namespace encore {

void RectTransform::Stretch() {
    _anchorMin = Vec2{0.0f};
    _anchorMax = Vec2{1.0f};
    _sizeDelta = Vec2{0.0f};
    _anchoredPosition = Vec2{0.0f};
}

void RectTransform::SetSize(Vec2 size) {
    // The span between the anchors is what the parent contributed at the last layout.
    const Vec2 span = Vec2{_rect.width, _rect.height} - _sizeDelta;
    _sizeDelta = size - (_laidOut ? span : Vec2{0.0f});
}

Rect RectTransform::RootRect() const {
    Vec2 lo{1e30f}, hi{-1e30f};
    const Vec2 corners[4] = {{_rect.x, _rect.y}, {_rect.XMax(), _rect.y}, {_rect.x, _rect.YMax()}, {_rect.XMax(), _rect.YMax()}};
    for (const Vec2& c : corners) {
        const Vec4 p = _rootFromLocal * Vec4{c, 0.0f, 1.0f};
        lo = glm::min(lo, Vec2{p});
        hi = glm::max(hi, Vec2{p});
    }
    return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// Unprojects the pixel at both ends of the clip depth range and intersects that line with local z
// = 0. It leaves local untouched on failure.
bool RectTransform::ScreenToLocal(Vec2 screen, Vec2 screenSize, Vec2& local) const {
    const Mat4 inv = glm::inverse(_clipFromLocal);
    const Vec2 ndc = screen / screenSize * 2.0f - 1.0f;
    Vec4 a = inv * Vec4{ndc, -1.0f, 1.0f};
    Vec4 b = inv * Vec4{ndc, 1.0f, 1.0f};
    if (std::abs(a.w) < 1e-12f || std::abs(b.w) < 1e-12f) return false;
    const Vec3 p0 = Vec3{a} / a.w;
    const Vec3 p1 = Vec3{b} / b.w;
    const float dz = p1.z - p0.z;
    // The line runs parallel to the plane, so it gives a usable point just when it lies in it.
    if (std::abs(dz) < 1e-12f) {
        if (std::abs(p0.z) > 1e-4f) return false;
        local = Vec2{p0};
        return true;
    }
    const float t = -p0.z / dz;
    local = Vec2{p0 + (p1 - p0) * t};
    return true;
}

namespace {

Mat4 LocalMatrix(const Node& node, Vec2 pivotPos) {
    const Vec3 scale = node.LocalScale();
    Mat4 m = glm::translate(Mat4{1.0f}, Vec3{pivotPos, node.LocalPosition().z});
    m *= glm::mat4_cast(node.LocalRotation());
    m = glm::scale(m, scale);
    return m;
}

} // namespace

void RectTransform::LayOut(const Rect& parent, const Mat4& parentRootFromLocal, const Mat4& clipFromRoot) {
    const Vec2 pMin{parent.x, parent.y};
    const Vec2 pSize{parent.width, parent.height};
    const Vec2 aMin = pMin + _anchorMin * pSize;
    const Vec2 aMax = pMin + _anchorMax * pSize;
    // With a parent spanning x -400..400, anchors 0..1, size delta -20 and pivot 0.5, the width is
    // 780, the pivot sits at 0 and the rectangle starts at -390.
    const Vec2 size = (aMax - aMin) + _sizeDelta;
    const Vec2 pivotPos = aMin + (aMax - aMin) * _pivot + _anchoredPosition;
    _rect = Rect{-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
    Node& node = GetNode();
    const Vec3 lp = node.LocalPosition();
    if (lp.x != pivotPos.x || lp.y != pivotPos.y) node.SetLocalPosition(Vec3{pivotPos, lp.z});
    _rootFromLocal = parentRootFromLocal * LocalMatrix(node, pivotPos);
    _clipFromLocal = clipFromRoot * _rootFromLocal;
    _laidOut = true;
}

// The matrix comes from the caller; the node's own position, rotation and scale are neither read
// nor written here.
void RectTransform::LayOutRoot(Vec2 size, const Mat4& rootFromLocal, const Mat4& clipFromRoot) {
    _rect = Rect{-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
    _rootFromLocal = rootFromLocal;
    _clipFromLocal = clipFromRoot * rootFromLocal;
    _laidOut = true;
}

RectTransform& CreateUiNode(Node& parent, std::string name) {
    Node& child = parent.CreateChild(std::move(name));
    return child.AddComponent<RectTransform>();
}

} // namespace encore
