// The data layer as a runtime service: the registry, the asset folders, the template library
// (also the runtime's scene loader) and the settings store. The app configures it at boot;
// game code reaches it with Runtime::GetService<DataService>().
#pragma once

#include "engine/data/AssetFolders.h"
#include "engine/data/DataRegistry.h"
#include "engine/data/SettingsStore.h"
#include "engine/data/TemplateLibrary.h"
#include "engine/scene/Runtime.h"

#include <memory>

namespace encore {

class DataService : public Service {
public:
    explicit DataService(Runtime& runtime);
    ~DataService() override;

    /// Reads from `folders` with the types of `registry` (which must outlive the service) and
    /// installs the template library as the runtime's scene loader.
    void Configure(const DataRegistry& registry, AssetFolders folders);
    bool Configured() const { return _templates != nullptr; }

    /// Before Configure these log once and answer from an empty registry and no folder.
    const DataRegistry& Registry();
    const AssetFolders& Folders();
    TemplateLibrary& Templates();
    SettingsStore& Settings();

private:
    void EnsureConfigured();

    Runtime& _runtime;
    const DataRegistry* _registry = nullptr;
    std::unique_ptr<DataRegistry> _emptyRegistry;
    std::unique_ptr<AssetFolders> _folders;
    std::unique_ptr<TemplateLibrary> _templates;
    std::unique_ptr<SettingsStore> _settings;
};

} // namespace encore
