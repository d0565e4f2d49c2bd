// What reading and writing reflected fields needs besides the value: the registry, where faults
// go, and how references to nodes of the same template or scene are settled. Node and component
// references cannot be set while the tree is still being built, so reading one records a fixup
// that the template library settles once the whole tree exists.
#pragma once

#include "engine/data/DataErrors.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace encore {

class AssetFolders;
class DataRegistry;
class Node;

/// A node or component reference waiting for its tree ("Model/Head" or "Model/Head:Animator").
struct RefFixup {
    std::string path;      ///< JSON path of the field, for messages
    std::string nodePath;  ///< node path from the document root; "" = the root itself
    std::string component; ///< component type name after ':'; empty = by the field's type
    Node* owner = nullptr; ///< node that carries the field (its document root is the base)
    /// Stores the found node; returns an error message, or an empty string on success.
    std::function<std::string(Node& node, std::string_view component)> assign;
};

/// State while reading one file's values.
class ReadContext {
public:
    ReadContext(const DataRegistry& registry, DataErrors& errors, std::string file)
        : registry(registry), errors(errors), file(std::move(file)) {}

    const DataRegistry& registry;
    DataErrors& errors;
    /// Display path of the file being read.
    std::string file;
    /// When true every registered field of an object must be present (settings records).
    bool strict = false;
    /// Where node and component references go; nullptr where references make no sense
    /// (settings records), which makes them errors.
    std::vector<RefFixup>* fixups = nullptr;
    /// The node whose components are being read (owner of the references read now).
    Node* owner = nullptr;
    /// Answers whether a template exists; empty = template references are not checked.
    std::function<bool(std::string_view name)> templateExists;
    /// The folders the file comes from, for asset resolvers that look for files; nullptr = none.
    const AssetFolders* folders = nullptr;

    void Error(const std::string& path, std::string message) { errors.Add(file, path, std::move(message)); }
    /// "expected <what>, got <value>".
    void Expected(const std::string& path, std::string_view what, const nlohmann::json& got);
};

/// State while writing values back to JSON.
class WriteContext {
public:
    explicit WriteContext(const DataRegistry& registry) : registry(registry) {}

    const DataRegistry& registry;
    /// Document root that node paths start from; nullptr = paths from the scene's roots.
    const Node* root = nullptr;

    /// The path a reference to `node` is written as, or an empty optional when it lies outside.
    bool PathOf(const Node& node, std::string& out) const;
};

} // namespace encore
