// A capsule collider: a cylinder with hemispherical caps along one of the node's local axes.
// Height is the full length including the caps; it is never less than twice the radius.
#pragma once

#include "engine/physics/Collider.h"

namespace encore {

class DataRegistry;

class CapsuleCollider final : public Collider {
public:
    /// Local axis the capsule lies along: 0 = X, 1 = Y, 2 = Z.
    enum Axis : int { kAxisX = 0, kAxisY = 1, kAxisZ = 2 };

    /// Cap radius before node scale (metres); scales with the larger of the two other axes.
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    /// Full length along the axis, caps included, before node scale (metres).
    float Height() const { return _height; }
    void SetHeight(float height);
    /// Axis index 0..2 (other values are ignored and logged).
    int Direction() const { return _direction; }
    void SetDirection(int direction);

    ColliderShapeType ShapeType() const override { return ColliderShapeType::Capsule; }
    /// Registers the type and its stored fields with the data registry.
    static void Register(DataRegistry& registry);
    std::string_view TypeName() const override { return "CapsuleCollider"; }

private:
    float _radius = 0.5f;
    float _height = 2.0f;
    int _direction = kAxisY;
};

} // namespace encore
