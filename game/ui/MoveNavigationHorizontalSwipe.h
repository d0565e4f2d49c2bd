// A movement hint before the run: a finger looping along the path laid out under the hint
// (see FingerPathHint); it disappears when the run starts.
#pragma once

#include "game/ui/FingerPathHint.h"

#include <string_view>

namespace encore {

class MoveNavigationHorizontalSwipe final : public FingerPathHint {
public:
    std::string_view TypeName() const override { return "MoveNavigationHorizontalSwipe"; }
    static void Register(DataRegistry& registry);
};

} // namespace encore
