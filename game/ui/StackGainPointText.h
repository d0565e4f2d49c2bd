// The popularity-gain pop-up: "+N", grows in 0.3 s and flies up and to the right.
#pragma once

#include "game/ui/StackPointText.h"

namespace encore {

class StackGainPointText final : public StackPointText {
public:
    std::string_view TypeName() const override { return "StackGainPointText"; }
    static void Register(DataRegistry& registry);

protected:
    Motion GetMotion() const override { return {"+", 0.3f, {70.0f, 100.0f}, {70.0f, 100.0f}}; }
};

} // namespace encore
