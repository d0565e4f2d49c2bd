// Marks the root of a coin fragment thrown by a coin spawner's burst; no behaviour of its own.
#pragma once

#include "engine/scene/Component.h"

#include <string_view>

namespace encore {

class DataRegistry;

class CoinEffectFragment final : public Component {
public:
    std::string_view TypeName() const override { return "CoinEffectFragment"; }
    static void Register(DataRegistry& registry);
};

} // namespace encore
