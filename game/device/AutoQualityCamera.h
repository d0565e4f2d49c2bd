// Sets the far clipping distance of every virtual camera on its node and below (inactive ones
// too) before its first frame. The distance is the same for every device rank.
#pragma once

#include "engine/scene/Component.h"

namespace encore {

class DataRegistry;

class AutoQualityCamera final : public Component {
public:
    /// Far clip plane given to the cameras, engine units.
    static constexpr float kFarClipPlane = 200.0f;

    /// Logs the distance and applies it to the lens of each virtual camera of the subtree.
    void SetFarClipPlane();

    static void Register(DataRegistry& registry);

protected:
    void OnStart() override { SetFarClipPlane(); }
};

} // namespace encore
