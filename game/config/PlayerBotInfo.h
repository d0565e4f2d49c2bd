// A named bot player listed under a country.
#pragma once

#include "game/config/SexType.h"

#include <string>

namespace encore {

class DataRegistry;

class PlayerBotInfo {
public:
    /// Display name of the bot.
    const std::string& Name() const { return _name; }
    SexType Sex() const { return _sex; }

    /// Registers the stored fields with the data registry.
    static void Register(DataRegistry& registry);

private:
    std::string _name;
    SexType _sex = SexType::Man;
};

} // namespace encore
