// The settings records on hostile text: the bytes are read as each record type the settings
// catalogue loads. Every fault is reported, short, and never a crash.
#include "engine/data/AssetFolders.h"
#include "engine/data/DataRegistry.h"
#include "engine/data/SettingsStore.h"
#include "fuzz/FuzzInput.h"
#include "game/config/ConfigData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace encore;
    static DataRegistry& registry = *[] {
        auto* r = new DataRegistry; // lives as long as the process
        RegisterConfigData(*r);
        r->SetAssetResolver("sprite", [](std::string_view) { return true; });
        return r;
    }();
    static const AssetFolders folders(fuzz::ScratchFolder());
    fuzz::WriteInput("settings/Fuzz.json", fuzz::AsText(data, size));
    const SettingsStore store(registry, folders);
    for (const char* asset : {"GeneralSetting", "LevelSetting", "BiomeSetting", "CharacterSetting", "CountrySetting",
                              "SkinSetting", "IncrementalsSetting"}) {
        const TypeInfo* type = registry.SettingsTypeForAsset(asset);
        fuzz::Require(type != nullptr, "a catalogue record type is not registered");
        DataErrors errors;
        const bool read = store.Read(*type, "Fuzz", errors) != nullptr;
        fuzz::Require(read == errors.Empty(), "a record was refused without a fault, or read with one");
        fuzz::RequireShortMessages(errors);
    }
    return 0;
}
