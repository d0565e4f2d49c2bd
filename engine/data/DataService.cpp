/*
 * Builds the parts of the data layer together and puts them in place as one set. Configure creates
 * the folders, the template library and the settings store, and hands the runtime its scene
 * loader. The accessors go through EnsureConfigured first, which sets up an empty layer when none
 * exists, so they can dereference their pointers without a test of their own.
 */
#include "engine/data/DataService.h"

#include "engine/scene/Log.h"

namespace encore {

DataService::DataService(Runtime& runtime) : _runtime(runtime) {}

DataService::~DataService() {
    // The installed loader belongs to _templates, which is destroyed right after this body.
    if (_templates) _runtime.SetSceneLoader({});
}

void DataService::Configure(const DataRegistry& registry, AssetFolders folders) {
    // The old library may be the installed loader: replace the loader before releasing it.
    _registry = &registry;
    // Library and store are built from the heap object, whose address stays the same when the
    // pointer moves into _folders.
    auto ownedFolders = std::make_unique<AssetFolders>(std::move(folders));
    auto templates = std::make_unique<TemplateLibrary>(registry, *ownedFolders);
    auto settings = std::make_unique<SettingsStore>(registry, *ownedFolders);
    templates->InstallSceneLoader(_runtime);
    _settings = std::move(settings);
    _templates = std::move(templates);
    _folders = std::move(ownedFolders);
}

void DataService::EnsureConfigured() {
    if (Configured()) return;
    Log::Error("DataService: used before Configure; no asset can be loaded");
    // Kept as a member because Configure stores just its address.
    _emptyRegistry = std::make_unique<DataRegistry>();
    Configure(*_emptyRegistry, AssetFolders({}));
}

const DataRegistry& DataService::Registry() {
    EnsureConfigured();
    return *_registry;
}

const AssetFolders& DataService::Folders() {
    EnsureConfigured();
    return *_folders;
}

TemplateLibrary& DataService::Templates() {
    EnsureConfigured();
    return *_templates;
}

SettingsStore& DataService::Settings() {
    EnsureConfigured();
    return *_settings;
}

} // namespace encore
