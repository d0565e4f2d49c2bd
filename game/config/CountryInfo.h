// A country: its name, flag and the bot players listed under it.
#pragma once

#include "engine/data/AssetRef.h"
#include "game/config/PlayerBotInfo.h"

#include <string>
#include <vector>

namespace encore {

class DataRegistry;

class CountryInfo {
public:
    /// Display name of the country.
    const std::string& Name() const { return _name; }
    /// The country's flag picture.
    const SpriteRef& FlagImage() const { return _flagImage; }
    /// Bot players of the country, in the designer's order.
    const std::vector<encore::PlayerBotInfo>& PlayerBotInfo() const { return _playerBotInfo; }

    /// Registers the stored fields with the data registry.
    static void Register(DataRegistry& registry);

private:
    std::string _name;
    SpriteRef _flagImage;
    std::vector<encore::PlayerBotInfo> _playerBotInfo;
};

} // namespace encore
