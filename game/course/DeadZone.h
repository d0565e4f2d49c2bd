// A hazard volume on the dead-zone layer (12): the character that enters it dies, thrown with a
// force. Placed under gaps in the floor and beside dangerous drops.
#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

#include <string_view>

namespace encore {

class DataRegistry;

class DeadZone final : public Component {
public:
    /// The force handed to CharacterCore::Death, in the zone's own space (world units per second).
    const Vec3& DeathForce() const { return _deathForce; }

    std::string_view TypeName() const override { return "DeadZone"; }
    static void Register(DataRegistry& registry);

protected:
    void OnTriggerEnter(Collider& other) override;

private:
    Vec3 _deathForce{0.0f, 4.0f, 0.0f};
};

} // namespace encore
