// Holds a node's world scale at what it was before the first frame, undoing any scaling the
// parents add later.
#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace encore {

class DataRegistry;

class FixedScale final : public Component {
public:
    /// The world scale kept, per axis.
    const Vec3& DefaultScale() const { return defaultScale; }

    std::string_view TypeName() const override { return "FixedScale"; }
    static void Register(DataRegistry& registry);

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    Vec3 defaultScale{1.0f};
};

} // namespace encore
