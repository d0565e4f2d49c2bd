// The popularity-loss pop-up: "-N", grows in 0.4 s and falls down and to the left.
#pragma once

#include "game/ui/StackPointText.h"

namespace encore {

class StackLosePointText final : public StackPointText {
public:
    std::string_view TypeName() const override { return "StackLosePointText"; }
    static void Register(DataRegistry& registry);

protected:
    Motion GetMotion() const override { return {"-", 0.4f, {-100.0f, -70.0f}, {-120.0f, -100.0f}}; }
};

} // namespace encore
