// Turns a skin model into a ragdoll when the character dies: the model's animator stops and its
// rigid bodies (minus excluded tags and layers) become dynamic, optionally thrown by a force and
// set spinning. The bodies ride on the ragdoll layer, which never meets the runner's own body.
#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

#include <cstdint>
#include <string>
#include <vector>

namespace encore {

class Animator;
class DataRegistry;
class RigidBody;

class RagdollActivator final : public Component {
public:
    /// False when the body is gone, or its node's tag is excluded, or its layer is in the mask.
    bool IsTargetRb(const RigidBody* rb) const;
    /// Every target body becomes dynamic, then the animator is disabled.
    void Activate();
    /// The animator is disabled, then every target body becomes dynamic with an instant velocity
    /// change drawn per body and axis from [force - 1, force + 1] (world units per second), and
    /// a spin of up to `_tumble` radians per second about a drawn axis, so the body tumbles.
    void Activate(const Vec3& force);

    std::string_view TypeName() const override { return "RagdollActivator"; }
    static void Register(DataRegistry& registry);

protected:
    void OnCreate() override;

private:
    void DisableAnimator();

    std::uint32_t _excludeLayer = 0;
    std::vector<std::string> _excludeTags;
    float _tumble = 0.0f; ///< largest spin a thrown body takes, radians per second
    Ref<Animator> _animator;
    std::vector<Ref<RigidBody>> _ragdollRigidbodies;
};

} // namespace encore
