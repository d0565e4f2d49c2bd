/*
 * Turns controller names into files under the asset folders and files into controller objects.
 * Find() is the runtime's entry: it answers from its cache, or takes registry and folders from the
 * DataService, calls Read() and logs the errors. Read() and the other static functions keep no
 * state and leave reporting to the caller through DataErrors. The controller types must be
 * registered before anything is read.
 */
#include "engine/anim/AnimatorControllerLibrary.h"

#include "engine/data/DataRegistry.h"
#include "engine/data/JsonText.h"
#include "engine/data/DataService.h"
#include "engine/scene/Log.h"

namespace encore {

namespace {

constexpr std::string_view kFolder = "controllers/";
constexpr std::string_view kExtension = ".json";

std::string RelativePath(std::string_view name) {
    return std::string(kFolder) + std::string(name) + std::string(kExtension);
}

} // namespace

std::vector<std::string> AnimatorControllerLibrary::Names(const AssetFolders& folders) {
    std::vector<std::string> names;
    for (const std::string& rel : folders.List("controllers", kExtension)) {
        // The size test drops a bare "controllers/.json" and keeps the unsigned subtraction below
        // from wrapping. "controllers/finale/StageFan.json" has 32 characters; less 12 for the
        // folder and 5 for the extension, 15 remain: "finale/StageFan".
        if (rel.size() <= kFolder.size() + kExtension.size() || rel.compare(0, kFolder.size(), kFolder) != 0) continue;
        names.push_back(rel.substr(kFolder.size(), rel.size() - kFolder.size() - kExtension.size()));
    }
    return names;
}

bool AnimatorControllerLibrary::Exists(std::string_view name, const AssetFolders& folders) {
    return AssetFolders::IsSafeAssetName(name) && folders.Find(RelativePath(name)).has_value();
}

std::shared_ptr<AnimatorController> AnimatorControllerLibrary::Read(std::string_view name, const DataRegistry& registry,
                                                                    const AssetFolders& folders, DataErrors& errors) {
    const std::string relative = RelativePath(name);
    // Tested before the folders are searched, so an unsuitable name never reaches Find() or the
    // file read.
    if (!AssetFolders::IsSafeAssetName(name)) {
        errors.Add(relative, "", "is not a usable controller name");
        return nullptr;
    }
    const auto file = folders.Find(relative);
    std::string text;
    if (!file || !AssetFolders::ReadText(file->real, text)) {
        errors.Add(file ? file->display : relative, "", "cannot be read");
        return nullptr;
    }
    const std::optional<nlohmann::json> value = ParseJsonText(text, file->display, errors);
    if (!value) return nullptr;
    const TypeInfo* type = registry.FindType<AnimatorController>();
    if (!type) {
        errors.Add(file->display, "", "the controller types are not registered (RegisterAnimData)");
        return nullptr;
    }
    auto controller = std::make_shared<AnimatorController>();
    // The file format has no name field for the controller itself, so the requested name is filled
    // in here.
    controller->name = std::string(name);
    ReadContext ctx(registry, errors, file->display);
    ctx.folders = &folders;
    if (!registry.ReadObject(*type, controller.get(), *value, ctx, "$")) return nullptr;
    return controller;
}

void AnimatorControllerLibrary::CheckAll(const DataRegistry& registry, const AssetFolders& folders, DataErrors& errors) {
    for (const std::string& name : Names(folders)) Read(name, registry, folders, errors);
}

std::shared_ptr<const AnimatorController> AnimatorControllerLibrary::Find(std::string_view name) {
    if (auto it = _controllers.find(name); it != _controllers.end()) return it->second;
    std::shared_ptr<const AnimatorController> controller;
    DataService* data = _runtime.FindService<DataService>();
    if (!data || !data->Configured()) {
        Log::Error("controller '" + std::string(name) + "': no asset folders are configured to read it from");
    } else {
        DataErrors errors;
        controller = Read(name, data->Registry(), data->Folders(), errors);
        for (const std::string& line : errors.Lines()) Log::Error(line);
    }
    // A failed result is stored too, so later requests return nullptr without reading or logging
    // again. Data must therefore be configured before a name is first asked for.
    _controllers.emplace(std::string(name), controller);
    return controller;
}

} // namespace encore
