// A decoration that only floats: its node bobs 0.2 up and down in world space, for ever.
#pragma once

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

#include <string_view>

namespace encore {

class DataRegistry;

class GenericItem final : public Component {
public:
    /// World units of the float, and seconds of one way.
    static constexpr float kFloatHeight = 0.2f;
    static constexpr float kFloatSeconds = 1.0f;

    const Tween& MoveYTween() const { return _moveYTween; }

    std::string_view TypeName() const override { return "GenericItem"; }
    static void Register(DataRegistry& registry);

protected:
    void OnStart() override;

private:
    Tween _moveYTween;
};

} // namespace encore
