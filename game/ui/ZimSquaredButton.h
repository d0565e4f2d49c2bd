// Show and hide for a square icon button through the group fader on its node.
#pragma once

#include "engine/scene/Component.h"

#include <string_view>

namespace encore {

class DataRegistry;

class ZimSquaredButton final : public Component {
public:
    /// Group alpha 1 or 0; the group's touch switches follow `isVisible`.
    void SetVisible(bool isVisible);
    /// Badges are not drawn on these buttons; the call does nothing.
    void SetBadgeVisible(bool isVisible) { (void)isVisible; }

    std::string_view TypeName() const override { return "ZimSquaredButton"; }
    static void Register(DataRegistry& registry);
};

} // namespace encore
