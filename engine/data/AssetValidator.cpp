/*
 * Runs the loaders over every settings record, template and scene they list, then the registered
 * asset checks, all adding to one DataErrors. Its lines are returned without repeats, in the order
 * the faults were first found.
 */
#include "engine/data/AssetValidator.h"

#include "engine/data/SettingsStore.h"
#include "engine/data/TemplateLibrary.h"

#include <unordered_set>

namespace encore {

std::vector<std::string> AssetValidator::Run(const DataRegistry& registry, const AssetFolders& folders) {
    DataErrors errors;
    SettingsStore settings(registry, folders);
    for (const std::string& name : settings.AssetNames()) settings.Read(name, errors);

    TemplateLibrary templates(registry, folders);
    templates.CheckIndex(errors);
    for (const std::string& name : templates.TemplateNames()) templates.CheckTemplate(name, errors);
    for (const std::string& name : templates.SceneNames()) templates.CheckScene(name, errors);
    for (const DataRegistry::AssetCheck& check : registry.AssetChecks()) check(folders, errors);

    // A template placed by others reports its faults each time it is built: keep the first.
    std::vector<std::string> lines;
    std::unordered_set<std::string> seen;
    for (std::string& line : errors.Lines()) {
        // The set takes its own copy first, so the line can then be moved into the result.
        if (seen.insert(line).second) lines.push_back(std::move(line));
    }
    return lines;
}

} // namespace encore
