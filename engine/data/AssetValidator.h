// Checks every designer file the folders hold: each settings record (as the record type its name
// selects), each template (with the templates it places) and each scene. Used by
// `encore validate`; builds nothing that runs a component callback.
#pragma once

#include "engine/data/AssetFolders.h"
#include "engine/data/DataRegistry.h"

#include <string>
#include <vector>

namespace encore {

class AssetValidator {
public:
    /// One line per fault, in file order, without repeats; empty when everything loads.
    static std::vector<std::string> Run(const DataRegistry& registry, const AssetFolders& folders);
};

} // namespace encore
