// `encore validate [--assets D] [--assets-root D]`: loads every settings record, template and
// scene, prints one line per fault and exits 1, or prints nothing and exits 0.
#include "app/CommandTable.h"
#include "app/DataRegistration.h"

#include "engine/data/AssetValidator.h"
#include "engine/data/DataRegistry.h"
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
    const std::vector<std::string> faults = AssetValidator::Run(registry, *folders);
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
