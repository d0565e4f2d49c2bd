// Reads one registered component from JSON through the data registry, as a template would,
// collecting the load faults (for tests of a library's registered fields and limits).
#pragma once

#include "engine/data/DataErrors.h"
#include "engine/data/DataRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace encore::test {

struct LoadedComponent {
    std::unique_ptr<Component> component; ///< unattached; null when the type is unknown
    std::vector<std::string> errors;      ///< one line per fault, naming `file` and the JSON path
};

inline LoadedComponent LoadComponent(const DataRegistry& registry, const std::string& type,
                                     const nlohmann::json& value, const std::string& file = "test.json") {
    LoadedComponent out;
    const TypeInfo* info = registry.FindType(type);
    EXPECT_NE(info, nullptr) << type;
    if (!info) return out;
    DataErrors errors;
    ReadContext ctx(registry, errors, file);
    out.component = info->createComponent();
    registry.ReadObject(*info, info->objectOf(out.component.get()), value, ctx, "$");
    out.errors = errors.Lines();
    return out;
}

} // namespace encore::test
