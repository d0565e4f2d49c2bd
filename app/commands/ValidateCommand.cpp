// `encore validate [--assets D] [--assets-root D]`: loads every settings record, template, scene,
// controller, sprite, sound, material, model, quality level and language, prints one line per fault
// and exits 1, or prints nothing and exits 0.
#include "app/CommandTable.h"
#include "app/DataRegistration.h"

#include "engine/data/AssetValidator.h"
#include "engine/data/DataRegistry.h"
#include "engine/platform/Localization.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderAssets.h"
#include "engine/scene/Runtime.h"

#include <cstdio>

namespace encore::app {
namespace {

int RunValidate(const CommandArgs& args) {
    CommonOptions common;
    std::string error;
    if (!common.Read(args, error)) {
        std::fprintf(stderr, "encore validate: %s\n", error.c_str());
        return 2;
    }
    const auto folders = common.Folders(error);
    if (!folders) {
        std::fprintf(stderr, "encore validate: %s\n", error.c_str());
        return 2;
    }
    DataRegistry registry;
    RegisterAllData(registry);
    Runtime runtime; // component constructors may look for the runtime; nothing is stepped
    runtime.SetHeadless(true);
    std::vector<std::string> faults = AssetValidator::Run(registry, *folders);
    // What the game reads before its first scene besides the records: quality levels, materials,
    // models and languages; a fault there stops the game as surely as one in a record.
    // (A folder without quality levels or languages, like a test fixture, is checked for what it has.)
    DataErrors later = RenderAssets::LoadMaterials(*folders);
    later.Append(RenderAssets::LoadModels(*folders));
    if (folders->Find("settings/QualityLevels.json")) later.Append(runtime.GetService<QualitySettings>().Load(*folders));
    if (const auto languages = folders->Find("localization/languages.json"))
        runtime.GetService<Localization>().Load(languages->real.parent_path(), &later);
    for (std::string& fault : later.Lines()) faults.push_back(std::move(fault));
    for (const std::string& line : faults) std::printf("%s\n", line.c_str());
    return faults.empty() ? 0 : 1;
}

const CommandRegistration kValidate({
    "validate",
    "validate [--assets D] [--assets-root D]",
    "loads and checks every asset; exit 0, or one message per fault and exit 1",
    {options::Assets(), options::AssetsRoot()},
    RunValidate,
});

} // namespace
} // namespace encore::app
