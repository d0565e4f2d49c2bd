/*
 * Keeps the process's settings records in one catalogue and hands out references to them. UseStore
 * supplies the source, LoadSettings fills the slots, and the getters answer from a slot or from a
 * default record while it is empty. Level and Character first ask General which variant applies,
 * and General can read its own asset ahead of the full load. The getters for single slots never
 * trigger a read.
 */
#include "game/config/GameSetting.h"

#include "engine/data/DataRegistry.h"
#include "engine/data/SettingsStore.h"
#include "engine/scene/Log.h"

#include <memory>
#include <string>

namespace encore {
namespace {

/// The process's catalogue: one slot per asset, plus the general settings read on their own
/// before the load.
struct Catalogue {
    const DataRegistry* registry = nullptr;
    const SettingsStore* store = nullptr;
    bool loaded = false;
    std::shared_ptr<const GeneralSetting> generalProd;
    std::shared_ptr<const LevelSetting> levelProd;
    std::shared_ptr<const LevelSetting> levelCreative;
    std::shared_ptr<const BiomeSetting> biomeProd;
    std::shared_ptr<const CharacterSetting> characterProd;
    std::shared_ptr<const CharacterSetting> characterCreative;
    std::shared_ptr<const CountrySetting> countryProd;
    std::shared_ptr<const SkinSetting> skinProd;
    std::shared_ptr<const IncrementalsSetting> incrementalsProd;
    // Kept apart from generalProd so that an early read does not look like a loaded slot;
    // LoadSettings discards it and reads the asset again.
    std::shared_ptr<const GeneralSetting> generalEarly;
    bool generalEarlyTried = false;
};

// Built on the first call, so it is ready even if another static object asks for a setting during
// start-up.
Catalogue& TheCatalogue() {
    static Catalogue catalogue;
    return catalogue;
}

/// Reads one asset as record type T; empty (with the faults appended) when it has any fault.
template <class T>
std::shared_ptr<const T> ReadAsset(const Catalogue& c, std::string_view assetName, DataErrors& errors) {
    // Needs a non-null registry and store; both callers test the store first, and UseStore keeps
    // the two pointers null together.
    const TypeInfo* type = c.registry->FindType<T>();
    if (!type || type->kind != TypeInfo::Kind::Settings) {
        errors.Add("assets/settings/" + std::string(assetName) + ".json", "",
                   "its record type is not registered (RegisterConfigData)");
        return nullptr;
    }
    // The cast is unchecked, so it depends on the type found for T above being the one passed to
    // Read.
    return std::static_pointer_cast<const T>(c.store->Read(*type, assetName, errors));
}

/// The slot's record, or a default one while the slot is empty.
template <class T>
const T& OrDefault(const std::shared_ptr<const T>& slot) {
    // One default per record type, shared by its slots: with both level slots empty, LevelProd and
    // LevelCreative return the same object. Defaults skip the limits check; a default
    // CharacterSetting has StackValueMax 0, so callers cannot count on the documented ranges
    // before a load.
    static const T kDefault;
    return slot ? *slot : kDefault;
}

} // namespace

void GameSetting::UseStore(const DataRegistry* registry, const SettingsStore* store) {
    Catalogue& c = TheCatalogue();
    // If either pointer is null, both are dropped, which lets later code test the store alone.
    // Slots already filled stay as they are.
    c.registry = store ? registry : nullptr;
    c.store = registry ? store : nullptr;
}

DataErrors GameSetting::LoadSettings() {
    Catalogue& c = TheCatalogue();
    const DataRegistry* registry = c.registry;
    const SettingsStore* store = c.store;
    // Clears old records and the early-read flag, then puts the source back, so a reload never
    // mixes old and new slots. References taken from the getters must not be kept across this
    // call.
    c = Catalogue{};
    c.registry = registry;
    c.store = store;
    DataErrors errors;
    if (!store) {
        errors.Add("assets/settings", "", "no asset store is set up to load the settings from");
        return errors;
    }

    c.generalProd = ReadAsset<GeneralSetting>(c, "GeneralSetting", errors);
    c.levelProd = ReadAsset<LevelSetting>(c, "LevelSetting", errors);
    c.levelCreative = ReadAsset<LevelSetting>(c, "LevelSettingCreative", errors);
    c.biomeProd = ReadAsset<BiomeSetting>(c, "BiomeSetting", errors);
    c.characterProd = ReadAsset<CharacterSetting>(c, "CharacterSetting", errors);
    c.characterCreative = ReadAsset<CharacterSetting>(c, "CharacterSettingCreative", errors);
    c.countryProd = ReadAsset<CountrySetting>(c, "CountrySetting", errors);
    c.skinProd = ReadAsset<SkinSetting>(c, "SkinSetting", errors);
    c.incrementalsProd = ReadAsset<IncrementalsSetting>(c, "IncrementalsSetting", errors);
    // Every asset is read even after a fault, so the result lists them all at once. One bad asset
    // leaves IsLoaded false while the other slots may be filled.
    c.loaded = errors.Empty();
    return errors;
}

bool GameSetting::IsLoaded() {
    return TheCatalogue().loaded;
}

void GameSetting::Unload() {
    TheCatalogue() = Catalogue{};
}

const GeneralSetting& GameSetting::General() {
    Catalogue& c = TheCatalogue();
    if (c.generalProd) return *c.generalProd;
    if (!c.generalEarly && !c.generalEarlyTried && c.store) {
        // Set before the read, so a faulty asset is read and logged once and not on every Level or
        // Character call. Later calls fall through to the default, where IsCreative is false.
        c.generalEarlyTried = true;
        DataErrors errors;
        c.generalEarly = ReadAsset<GeneralSetting>(c, "GeneralSetting", errors);
        for (const std::string& line : errors.Lines()) Log::Error(line);
    }
    return OrDefault(c.generalEarly);
}

const LevelSetting& GameSetting::Level() {
    // Before the load the switch may already be known, but both level slots are still empty, so
    // the answer is a default LevelSetting either way.
    return General().IsCreative() ? LevelCreative() : LevelProd();
}

const CharacterSetting& GameSetting::Character() {
    return General().IsCreative() ? CharacterCreative() : CharacterProd();
}

const BiomeSetting& GameSetting::Biome() { return BiomeProd(); }
const CountrySetting& GameSetting::Country() { return CountryProd(); }
const SkinSetting& GameSetting::Skin() { return SkinProd(); }
const IncrementalsSetting& GameSetting::Incrementals() { return IncrementalsProd(); }

const GeneralSetting& GameSetting::GeneralProd() { return OrDefault(TheCatalogue().generalProd); }
const LevelSetting& GameSetting::LevelProd() { return OrDefault(TheCatalogue().levelProd); }
const LevelSetting& GameSetting::LevelCreative() { return OrDefault(TheCatalogue().levelCreative); }
const BiomeSetting& GameSetting::BiomeProd() { return OrDefault(TheCatalogue().biomeProd); }
const CharacterSetting& GameSetting::CharacterProd() { return OrDefault(TheCatalogue().characterProd); }
const CharacterSetting& GameSetting::CharacterCreative() { return OrDefault(TheCatalogue().characterCreative); }
const CountrySetting& GameSetting::CountryProd() { return OrDefault(TheCatalogue().countryProd); }
const SkinSetting& GameSetting::SkinProd() { return OrDefault(TheCatalogue().skinProd); }
const IncrementalsSetting& GameSetting::IncrementalsProd() { return OrDefault(TheCatalogue().incrementalsProd); }

} // namespace encore
