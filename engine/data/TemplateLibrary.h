// Templates (assets/templates/**/<Name>.json, found by name) and scenes
// (assets/scenes/<Name>.json): node trees whose components are registered types. Each file is
// parsed once and kept. Instantiating builds the whole tree inactive, sets every field, settles
// references between its nodes, and only then activates it: creation callbacks of the active
// nodes run inside the instantiating call and already see their fields and references.
//
// Node JSON: {"name", "tag", "layer", "active", "position": [x,y,z], "rotation": [x,y,z] (Euler
// degrees), "scale": [x,y,z] or a number, "components": [{"type": "Name", "enabled": bool,
// <field>: <value>, ...}], "children": [...]}. A node {"template": "Coin", ...} places an instance
// of another template, with "name", "tag", "layer", "active", "position", "rotation" and "scale"
// overriding the instance root's. A scene file is {"nodes": [...]}.
//
// References: a field path "Model/Head" starts at the document root (the template's root node;
// in a scene, the scene's roots, so the first name is a root's); "" or "." is the root itself (in
// a scene, the root node above the field's node); ":Animator" adds a component type.
//
// Faults are logged once each when playing (the bad part is skipped); the Check functions collect
// them for validation without running any component callback.
#pragma once

#include "engine/data/AssetFolders.h"
#include "engine/data/DataErrors.h"
#include "engine/data/DataRegistry.h"
#include "engine/data/TemplateRef.h"
#include "engine/math/Math.h"
#include "engine/scene/Runtime.h"

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace encore {

class TemplateLibrary {
public:
    /// Both must outlive the library.
    TemplateLibrary(const DataRegistry& registry, const AssetFolders& folders);
    ~TemplateLibrary();

    /// An instance of the template under `parent` (nullptr: a root of the active scene) with the
    /// template's own local pose; nullptr (after logging) when the template cannot be built.
    Node* Instantiate(std::string_view name, Node* parent = nullptr);
    /// As above, placed at a world position and rotation.
    Node* Instantiate(std::string_view name, Node* parent, const Vec3& position, const Quat& rotation);
    Node* Instantiate(const TemplateRef& ref, Node* parent = nullptr) { return Instantiate(ref.name, parent); }
    Node* Instantiate(const TemplateRef& ref, Node* parent, const Vec3& position, const Quat& rotation) {
        return Instantiate(ref.name, parent, position, rotation);
    }

    /// Fills an empty scene from assets/scenes/<name>.json; false when the file cannot be read.
    bool LoadScene(Scene& scene, const std::string& name);
    /// Makes this library the runtime's scene loader (the library must outlive the runtime's use).
    void InstallSceneLoader(Runtime& runtime);

    bool HasTemplate(std::string_view name) const;
    /// Every template name and every scene name found, sorted.
    std::vector<std::string> TemplateNames() const;
    std::vector<std::string> SceneNames() const;

    /// Builds the template or scene in a scratch scene without activating anything and collects
    /// every fault (nested templates included).
    void CheckTemplate(std::string_view name, DataErrors& errors);
    void CheckScene(std::string_view name, DataErrors& errors);
    /// Faults of the template index itself (two templates with one name).
    void CheckIndex(DataErrors& errors) const;

private:
    struct Document;
    struct Build;
    struct DocContext;
    struct NodeKeys;

    const Document* LoadDocument(const std::string& relative, DataErrors& errors);
    void BuildIndex() const;
    Node* BuildTemplate(std::string_view name, Scene& scene, Node* parent, Build& build, bool outermost,
                        const std::string& refFile, const std::string& refPath);
    Node* BuildNode(const nlohmann::json& j, const std::string& path, Scene& scene, Node* parent, DocContext& dc,
                    Build& build, bool outermost, std::string_view defaultName);
    void ApplyNodeProperties(const NodeKeys& keys, const std::string& path, Node& node, DocContext& dc,
                             Build& build, bool outermost);
    void ReadComponents(const nlohmann::json& j, const std::string& path, Node& node, DocContext& dc);
    void SettleReferences(DocContext& dc);
    bool BuildScene(Scene& scene, std::string_view name, Build& build);
    void Activate(Build& build);
    void Report(const DataErrors& errors);

    const DataRegistry& _registry;
    const AssetFolders& _folders;
    std::map<std::string, std::unique_ptr<Document>> _documents; // by relative path
    mutable bool _indexed = false;
    mutable std::map<std::string, std::string, std::less<>> _templatePaths; // name -> relative path
    mutable std::map<std::string, std::vector<std::string>> _duplicates;  // name -> every path
    std::unordered_set<std::string> _logged;
};

} // namespace encore
