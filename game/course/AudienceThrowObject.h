// The object a roadside onlooker throws at an unknown character: a rigid body whose node's
// children are alternative models, one shown per throw.
#pragma once

#include "engine/physics/RigidBody.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

#include <string_view>

namespace encore {

class DataRegistry;

class AudienceThrowObject final : public Component {
public:
    /// The body thrown (on the same node).
    RigidBody* Rb() const { return _rb.Get(); }
    /// Shows one child of the node at random, hides the others.
    void PickObject();

    std::string_view TypeName() const override { return "AudienceThrowObject"; }
    static void Register(DataRegistry& registry);

private:
    Ref<RigidBody> _rb;
};

} // namespace encore
