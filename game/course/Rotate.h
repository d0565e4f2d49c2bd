// A plain spinner: turns its node about its own axes every frame.
#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

#include <string_view>

namespace encore {

class DataRegistry;

class Rotate final : public Component {
public:
    /// Multiplies eulerAngles.
    float speed = 1.0f;
    /// Degrees per second about the node's own X, Y and Z at speed 1.
    Vec3 eulerAngles{0.0f};

    std::string_view TypeName() const override { return "Rotate"; }
    static void Register(DataRegistry& registry);

protected:
    void OnUpdate() override;
    /// After a sleep: turns by the time slept in one go.
    void OnCatchUp(double seconds) override;
};

} // namespace encore
