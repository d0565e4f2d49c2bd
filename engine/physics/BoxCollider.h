// An oriented box collider: a size along the node's local axes around the collider's centre,
// scaled with the node.
#pragma once

#include "engine/physics/Collider.h"

namespace encore {

class DataRegistry;

class BoxCollider final : public Collider {
public:
    /// Full edge lengths in the node's local space (metres before node scale).
    const Vec3& Size() const { return _size; }
    void SetSize(const Vec3& size);

    ColliderShapeType ShapeType() const override { return ColliderShapeType::Box; }
    /// Registers the type and its stored fields with the data registry.
    static void Register(DataRegistry& registry);
    std::string_view TypeName() const override { return "BoxCollider"; }

private:
    Vec3 _size{1.0f};
};

} // namespace encore
