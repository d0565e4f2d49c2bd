// The settings catalogue: loads every settings asset once before the first scene, holds them
// for the process and serves the normal or the creative variant of the level and character
// settings by GeneralSetting::IsCreative.
#pragma once

#include "engine/data/DataErrors.h"
#include "game/config/BiomeSetting.h"
#include "game/config/CharacterSetting.h"
#include "game/config/CountrySetting.h"
#include "game/config/GeneralSetting.h"
#include "game/config/IncrementalsSetting.h"
#include "game/config/LevelSetting.h"
#include "game/config/SkinSetting.h"

#include <string>
#include <vector>

namespace encore {

class DataRegistry;
class SettingsStore;

class GameSetting {
public:
    /// Where the assets are read from, and the registry that holds their record types
    /// (RegisterConfigData). Both are borrowed: they must outlive their use here; nullptr
    /// detaches. Set once at process start, before anything asks for a setting.
    static void UseStore(const DataRegistry* registry, const SettingsStore* store);

    /// Loads, in this order, "GeneralSetting", "LevelSetting", "LevelSettingCreative",
    /// "BiomeSetting", "CharacterSetting", "CharacterSettingCreative", "CountrySetting",
    /// "SkinSetting" and "IncrementalsSetting" into their slots. Returns every fault ("file:
    /// $.key: what was expected"); empty when every asset loaded. A slot whose asset has a fault
    /// stays empty (default values): the game refuses to start on any fault.
    static DataErrors LoadSettings();
    /// True once LoadSettings ran without a fault.
    static bool IsLoaded();
    /// Empties every slot and forgets the store (tests; a load from another asset folder).
    static void Unload();

    /// The loaded general settings. Before LoadSettings the asset is read (once) on its own,
    /// without filling the slot, so the creative switch can be asked at any time.
    static const GeneralSetting& General();
    /// LevelCreative() when General().IsCreative(), else LevelProd().
    static const LevelSetting& Level();
    /// CharacterCreative() when General().IsCreative(), else CharacterProd().
    static const CharacterSetting& Character();
    static const BiomeSetting& Biome();
    static const CountrySetting& Country();
    static const SkinSetting& Skin();
    static const IncrementalsSetting& Incrementals();

    /// The slots, one per asset.
    static const GeneralSetting& GeneralProd();
    static const LevelSetting& LevelProd();
    static const LevelSetting& LevelCreative();
    static const BiomeSetting& BiomeProd();
    static const CharacterSetting& CharacterProd();
    static const CharacterSetting& CharacterCreative();
    static const CountrySetting& CountryProd();
    static const SkinSetting& SkinProd();
    static const IncrementalsSetting& IncrementalsProd();
};

} // namespace encore
