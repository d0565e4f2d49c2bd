// Extra gravity for one rigid body: adds a mass-independent acceleration along world up every
// physics step while UseGravity is on.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace encore {

class DataRegistry;
class RigidBody;

class LocalGravity final : public Component {
public:
    /// Whether the extra gravity acts.
    bool UseGravity = true;

    std::string_view TypeName() const override { return "LocalGravity"; }
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;
    void OnFixedUpdate() override;

private:
    float _gravity = 0.0f; ///< units per second squared along world up; negative pulls down
    Ref<RigidBody> _rb;
};

} // namespace encore
