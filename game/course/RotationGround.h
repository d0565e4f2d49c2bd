// A turntable: spins its target about the vertical axis once every ten seconds, for ever.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Object.h"

#include <string_view>

namespace encore {

class DataRegistry;

class RotationGround final : public Component {
public:
    /// Seconds per full turn.
    static constexpr float kTurnSeconds = 10.0f;

    std::string_view TypeName() const override { return "RotationGround"; }
    static void Register(DataRegistry& registry);

protected:
    void OnStart() override;

private:
    Ref<Node> _rotateTarget;
};

} // namespace encore
