/*
 * Tells the data registry about the config library's types in one call: first the enumerations
 * with their stored names, then the entries nested in settings, then the settings records, and
 * last the save data owner. The types with a Register function describe their own fields, while
 * the enumerations are spelled out here. GameSetting looks its record types up in the registry and
 * reports a fault for one it cannot find, so a new settings record must be added here before it
 * can load.
 */
#include "game/config/ConfigData.h"

#include "engine/data/DataRegistry.h"
#include "game/config/BiomeInfo.h"
#include "game/config/BiomeSetting.h"
#include "game/config/CharacterSetting.h"
#include "game/config/CountryInfo.h"
#include "game/config/CountrySetting.h"
#include "game/config/CreativeCameraAngleType.h"
#include "game/config/GeneralSetting.h"
#include "game/config/IncrementalsSetting.h"
#include "game/config/LevelSetting.h"
#include "game/config/PlayerBotInfo.h"
#include "game/config/SaveDataManager.h"
#include "game/config/SexType.h"
#include "game/config/SkinInfo.h"
#include "game/config/SkinRecolour.h"
#include "game/config/SkinRarity.h"
#include "game/config/SkinSetting.h"
#include "game/config/SkinType.h"
#include "game/config/SteeringRoadCheck.h"
#include "game/config/UpgradeInfo.h"
#include "game/config/UpgradeType.h"

namespace encore {

void RegisterConfigData(DataRegistry& registry) {
    // Settings records, the entries nested in them and their enumerations.
    registry.Enum<encore::Biome>("Biome", {{"Buildings", Biome::Buildings}, {"Buildings2", Biome::Buildings2}});
    // Each pair ties a text name to an enumerator. Renaming an enumerator in code leaves the text
    // alone, whereas changing the text changes the name data must use. A new enumerator needs its
    // own pair to have a name in the registry.
    registry.Enum<SkinType>("SkinType", {{"Char", SkinType::Char}, {"Barbell", SkinType::Barbell}});
    registry.Enum<SkinRarity>("SkinRarity",
                              {{"Common", SkinRarity::Common}, {"Rare", SkinRarity::Rare}, {"Epic", SkinRarity::Epic}});
    registry.Enum<UpgradeType>("UpgradeType", {{"DefaultWeight", UpgradeType::DefaultWeight},
                                               {"HorizontalMoveSpeed", UpgradeType::HorizontalMoveSpeed}});
    registry.Enum<CreativeCameraAngleType>(
        "CreativeCameraAngleType",
        {{"Front", CreativeCameraAngleType::Front}, {"AngleAbout45", CreativeCameraAngleType::AngleAbout45}});
    registry.Enum<SexType>("SexType", {{"Man", SexType::Man}, {"Woman", SexType::Woman}});

    // Entries are registered ahead of what contains them: PlayerBotInfo is a member of
    // CountryInfo, which in turn is listed by CountrySetting below.
    BiomeInfo::Register(registry);
    PlayerBotInfo::Register(registry);
    CountryInfo::Register(registry);
    SkinRecolour::Register(registry);
    SkinInfo::Register(registry);
    UpgradeInfo::Register(registry);

    // LevelSetting and CharacterSetting appear once although two assets are read as each, the
    // normal and the creative one.
    GeneralSetting::Register(registry);
    LevelSetting::Register(registry);
    BiomeSetting::Register(registry);
    CharacterSetting::Register(registry);
    CountrySetting::Register(registry);
    SkinSetting::Register(registry);
    IncrementalsSetting::Register(registry);
    SteeringRoadCheck::Register(registry);

    // The launch scene's owner of the saved record.
    SaveDataManager::Register(registry);
}

} // namespace encore
