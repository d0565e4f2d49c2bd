// Lays its node's rectangle out over the screen's safe area: anchors from the safe area as
// fractions of the screen, no size offset. Done once, before the first frame.
#pragma once

#include "engine/scene/Component.h"

namespace encore {

class DataRegistry;

class SafeAreaLayout : public Component {
public:
    std::string_view TypeName() const override { return "SafeAreaLayout"; }
    /// Applies the current safe area now.
    void Apply();
    static void Register(DataRegistry& registry);

protected:
    void OnStart() override { Apply(); }
};

} // namespace encore
