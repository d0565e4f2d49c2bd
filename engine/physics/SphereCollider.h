// A sphere collider around the collider's centre; its radius scales with the largest of the
// node's world scale components.
#pragma once

#include "engine/physics/Collider.h"

namespace encore {

class DataRegistry;

class SphereCollider final : public Collider {
public:
    /// Radius before node scale (metres).
    float Radius() const { return _radius; }
    void SetRadius(float radius);

    ColliderShapeType ShapeType() const override { return ColliderShapeType::Sphere; }
    /// Registers the type and its stored fields with the data registry.
    static void Register(DataRegistry& registry);
    std::string_view TypeName() const override { return "SphereCollider"; }

private:
    float _radius = 0.5f;
};

} // namespace encore
