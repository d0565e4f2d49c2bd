/*
 * Turns JSON documents into node trees, for templates placed at run time and for whole scenes. One
 * call makes one Build, which is handed down through BuildTemplate, BuildScene and BuildNode as
 * nested nodes and templates are created; a DocContext per document gathers its references, which
 * SettleReferences resolves once that document's tree exists. Outermost nodes stay inactive until
 * the end, when Report logs the faults and Activate switches on those that want it. A fault is
 * recorded and building goes on where it can, so one pass can show several. The check methods
 * build into a scratch scene and skip activation.
 */
#include "engine/data/TemplateLibrary.h"

#include "engine/data/JsonText.h"
#include "engine/scene/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <span>

namespace encore {

using nlohmann::json;

namespace {

constexpr int kMaxNodeDepth = 64;     // nesting of children inside one file
constexpr int kMaxTemplateDepth = 32; // templates placed inside templates
// Work one instantiation may ask for: data that asks for more (a hundred thousand children, a
// thousand handlers on one node) is refused instead of taking seconds and gigabytes.
constexpr int kMaxNodesPerBuild = 20000;
constexpr std::size_t kMaxComponentsPerNode = 64;

constexpr std::string_view kNodeKeys[] = {"name", "tag", "layer", "active", "position", "rotation", "scale", "components", "children"};
// An instance may place and rename the other template but not extend it, hence no "components" or
// "children" here.
constexpr std::string_view kInstanceKeys[] = {"template", "name", "tag", "layer", "active", "position", "rotation", "scale"};

bool IsOneOf(std::string_view key, const auto& keys) {
    return std::any_of(std::begin(keys), std::end(keys), [&](std::string_view k) { return key == k; });
}

std::string JoinKeys(const auto& keys) {
    std::string text;
    for (std::string_view k : keys) {
        if (!text.empty()) text += ", ";
        text += k;
    }
    return text;
}

// [x, y, z] read without building the value's path; false leaves the full read (and its message)
// to the caller.
bool ReadVec3(const json& j, Vec3& out) {
    if (!j.is_array() || j.size() != 3) return false;
    for (int i = 0; i < 3; ++i) {
        if (!j[i].is_number()) return false;
    }
    out = Vec3{j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
    return true;
}

// A slash is refused because templates are indexed by file stem alone, whatever subfolder they lie
// in.
bool IsTemplateName(std::string_view name) {
    return AssetFolders::IsSafeAssetName(name) && name.find('/') == std::string_view::npos;
}

} // namespace

/// One parsed file.
struct TemplateLibrary::Document {
    // A document that failed is kept too, with its errors, so they can be repeated to later
    // callers without touching the disk again.
    std::string display;
    json value;
    bool ok = false;
    DataErrors errors; // why it could not be read or parsed
};

/// The known keys of one node object (nullptr: absent).
struct TemplateLibrary::NodeKeys {
    // These point into the parsed Document. They stay valid while nested templates load, because
    // the library holds documents by unique_ptr and a growing map does not move them.
    const json* templateName = nullptr;
    const json* name = nullptr;
    const json* tag = nullptr;
    const json* layer = nullptr;
    const json* active = nullptr;
    const json* position = nullptr;
    const json* rotation = nullptr;
    const json* scale = nullptr;
    const json* components = nullptr;
    const json* children = nullptr;

    void Keep(std::string_view key, const json& value) {
        const std::pair<std::string_view, const json* NodeKeys::*> slots[] = {
            {"template", &NodeKeys::templateName}, {"name", &NodeKeys::name}, {"tag", &NodeKeys::tag},
            {"layer", &NodeKeys::layer}, {"active", &NodeKeys::active}, {"position", &NodeKeys::position},
            {"rotation", &NodeKeys::rotation}, {"scale", &NodeKeys::scale}, {"components", &NodeKeys::components},
            {"children", &NodeKeys::children}};
        for (const auto& [slotKey, slot] : slots) {
            if (key == slotKey) this->*slot = &value;
        }
    }
};

/// State of one instantiating call (with its nested templates).
struct TemplateLibrary::Build {
    // Shared by reference through the whole recursion, so the node count, the template stack and
    // the activation list span nested templates.
    DataErrors& errors;
    std::vector<std::string> stack;                 // templates being built, outermost first
    std::vector<std::pair<Node*, bool>> activation; // outermost nodes and their wanted active flag
    // Depth of children within the current document only; BuildTemplate resets it for a nested
    // template and restores it afterwards.
    int depth = 0;
    int nodes = 0; // nodes built so far, over every nested template
};

/// State of one document (a template instance or a scene) while it is built.
struct TemplateLibrary::DocContext {
    DocContext(const DataRegistry& registry, const AssetFolders& folders, DataErrors& errors, const std::string& file)
        : read(registry, errors, file) {
        // The reader points at this object's own list, so a DocContext must stay where it was
        // built: a copy would record its fixups in the original.
        read.fixups = &fixups;
        read.folders = &folders;
    }
    ReadContext read;
    std::vector<RefFixup> fixups;
    Node* root = nullptr;   // the template's root; nullptr in a scene
    Scene* scene = nullptr; // the scene being filled (scene documents)
};

TemplateLibrary::TemplateLibrary(const DataRegistry& registry, const AssetFolders& folders)
    : _registry(registry), _folders(folders) {}

TemplateLibrary::~TemplateLibrary() = default;

// --- files ----------------------------------------------------------------------------------------

const TemplateLibrary::Document* TemplateLibrary::LoadDocument(const std::string& relative, DataErrors& errors) {
    auto it = _documents.find(relative);
    if (it == _documents.end()) {
        auto doc = std::make_unique<Document>();
        const auto file = _folders.Find(relative);
        doc->display = file ? file->display : "assets/" + relative;
        std::string text;
        if (!file || !AssetFolders::ReadText(file->real, text)) {
            doc->errors.Add(doc->display, "", "cannot be read");
        } else {
            if (std::optional<json> value = ParseJsonText(text, doc->display, doc->errors)) {
                doc->value = std::move(*value);
                doc->ok = true;
            }
        }
        it = _documents.emplace(relative, std::move(doc)).first;
    }
    // Stored errors are appended on every call, so each use of a broken file fails with its
    // reason; Report keeps the log from repeating them.
    errors.Append(it->second->errors);
    return it->second.get();
}

void TemplateLibrary::BuildIndex() const {
    if (_indexed) return;
    // The folders are listed once, so a template added after the first lookup is not found by
    // name.
    _indexed = true;
    for (const std::string& rel : _folders.List("templates", ".json")) {
        const std::string name = std::filesystem::path(rel).stem().string();
        // The first path listed for a stem wins. With a/Coin.json listed before b/Coin.json,
        // "Coin" means the former, and the duplicate list for "Coin" holds both, the winner first.
        auto [it, inserted] = _templatePaths.emplace(name, rel);
        if (!inserted) {
            auto& paths = _duplicates[name];
            if (paths.empty()) paths.push_back(it->second);
            paths.push_back(rel);
        }
    }
}

bool TemplateLibrary::HasTemplate(std::string_view name) const {
    BuildIndex();
    return _templatePaths.find(name) != _templatePaths.end();
}

std::vector<std::string> TemplateLibrary::TemplateNames() const {
    BuildIndex();
    std::vector<std::string> names;
    for (const auto& [name, rel] : _templatePaths) names.push_back(name);
    return names;
}

std::vector<std::string> TemplateLibrary::SceneNames() const {
    std::vector<std::string> names;
    for (const std::string& rel : _folders.List("scenes", ".json")) {
        // The search starts at 7, just past "scenes/". "scenes/Menu.json" has no further slash and
        // is kept; "scenes/old/Menu.json" has one at 10 and is skipped.
        if (rel.find('/', 7) != std::string::npos) continue; // scenes live directly in scenes/
        names.push_back(std::filesystem::path(rel).stem().string());
    }
    return names;
}

void TemplateLibrary::CheckIndex(DataErrors& errors) const {
    BuildIndex();
    for (const auto& [name, paths] : _duplicates) {
        std::string list;
        for (const auto& p : paths) list += (list.empty() ? "" : ", ") + p;
        errors.Add("assets/templates", "", "two or more templates are named '" + name + "': " + list);
    }
}

// --- building ---------------------------------------------------------------------------------------

Node* TemplateLibrary::BuildTemplate(std::string_view name, Scene& scene, Node* parent, Build& build, bool outermost,
                                     const std::string& refFile, const std::string& refPath) {
    const std::string file = refFile.empty() ? "assets/templates" : refFile;
    if (!IsTemplateName(name)) {
        build.errors.Add(file, refPath, "'" + std::string(name) + "' is not a template name");
        return nullptr;
    }
    BuildIndex();
    const auto found = _templatePaths.find(name);
    if (found == _templatePaths.end()) {
        build.errors.Add(file, refPath, "no template named '" + std::string(name) + "'");
        return nullptr;
    }
    // The stack holds the templates still being built, so meeting a name again is a cycle: A
    // placing B placing A reports "A -> B -> A". Two sibling instances of one template are fine,
    // as the first is popped before the second starts.
    if (std::find(build.stack.begin(), build.stack.end(), name) != build.stack.end()) {
        std::string chain;
        for (const auto& n : build.stack) chain += n + " -> ";
        build.errors.Add(file, refPath, "template '" + std::string(name) + "' includes itself (" + chain + std::string(name) + ")");
        return nullptr;
    }
    if (static_cast<int>(build.stack.size()) >= kMaxTemplateDepth) {
        build.errors.Add(file, refPath, "templates are nested deeper than " + std::to_string(kMaxTemplateDepth));
        return nullptr;
    }
    const Document* doc = LoadDocument(found->second, build.errors);
    if (!doc->ok) return nullptr;

    build.stack.emplace_back(name);
    DocContext dc(_registry, _folders, build.errors, doc->display);
    dc.read.templateExists = [this](std::string_view n) { return HasTemplate(n); };
    // The child depth starts afresh in the nested document and is put back for the including one,
    // which goes on building its own children.
    const int depth = build.depth;
    build.depth = 0;
    // The template's name is the default, so a root without a "name" key is called after its
    // template.
    Node* root = BuildNode(doc->value, "$", scene, parent, dc, build, outermost, name);
    build.depth = depth;
    // References settle here, before the includer can rename this root or set its properties, and
    // they resolve within this template's own tree. Without a root the fixups are dropped along
    // with the context.
    if (root) SettleReferences(dc);
    build.stack.pop_back();
    return root;
}

// Creates one node with its properties, components and children, in that order, or hands over to
// BuildTemplate when the object has a "template" key. A nullptr means no node came of it; a fault
// in a property, component or child is recorded and the node is still returned.
Node* TemplateLibrary::BuildNode(const json& j, const std::string& path, Scene& scene, Node* parent, DocContext& dc,
                                 Build& build, bool outermost, std::string_view defaultName) {
    if (!j.is_object()) {
        dc.read.Expected(path, "an object (a node)", j);
        return nullptr;
    }
    if (build.depth >= kMaxNodeDepth) {
        dc.read.Error(path, "nodes are nested deeper than " + std::to_string(kMaxNodeDepth));
        return nullptr;
    }
    // Only the first node over the limit, number 20001, adds an error; the rest are refused
    // silently, or one huge file would flood the log. A placed instance counts twice, once here
    // and once for the root of its template.
    if (++build.nodes > kMaxNodesPerBuild) {
        if (build.nodes == kMaxNodesPerBuild + 1)
            dc.read.Error(path, "more than " + std::to_string(kMaxNodesPerBuild) + " nodes in one instantiation");
        return nullptr;
    }

    // One walk over the keys: each known one is kept, unknown ones are faults.
    NodeKeys keys;
    // The mere presence of "template" picks the instance key set, so "children" beside it is
    // reported as an unknown key.
    const bool instance = j.contains("template");
    for (const auto& [key, v] : j.items()) {
        if (!IsOneOf(key, instance ? std::span<const std::string_view>(kInstanceKeys) : std::span<const std::string_view>(kNodeKeys))) {
            dc.read.Error(path + "." + key, instance ? "unknown key in a template instance (expected " + JoinKeys(kInstanceKeys) + ")"
                                                     : "unknown node key (expected " + JoinKeys(kNodeKeys) + ")");
        } else {
            keys.Keep(key, v);
        }
    }

    // A placed instance of another template.
    if (instance) {
        const json& t = *keys.templateName;
        std::string name = t.is_string() ? t.get<std::string>() : std::string();
        // One leading '@' is optional: "@Coin" and "Coin" name the same template. A lone "@" is
        // left empty and refused below.
        if (name.starts_with('@')) name.erase(0, 1);
        if (name.empty()) {
            dc.read.Expected(path + ".template", "a template name such as \"Coin\"", t);
            return nullptr;
        }
        Node* root = BuildTemplate(name, scene, parent, build, outermost, dc.read.file, path + ".template");
        if (root) {
            // Covers a template whose top node is itself an instance: the placed root then serves
            // as this document's root for references. In a scene no root is claimed.
            if (!dc.root && !dc.scene) dc.root = root;
            // Runs after the nested template is complete, so the instance's values override those
            // the template gave its root.
            ApplyNodeProperties(keys, path, *root, dc, build, outermost);
        }
        return root;
    }

    std::string name(defaultName.empty() ? "Node" : defaultName);
    if (const json* it = keys.name) {
        std::string given;
        // A plain string is taken directly, which spares building the path text for the common
        // case; anything else goes through the full read.
        const bool read = it->is_string() ? (given = it->get_ref<const std::string&>(), true)
                                          : data::ReadValue(*it, given, dc.read, path + ".name");
        // A name that cannot be used leaves the default in place, so the node is still built and
        // faults further down are found as well.
        if (!read) {
        } else if (given.empty() || given.find_first_of("/:") != std::string::npos) {
            dc.read.Error(path + ".name", "a node name must be non-empty, without '/' or ':'");
        } else {
            name = std::move(given);
        }
    }
    // Without a parent the node becomes a root of the scene.
    Node& node = parent ? parent->CreateChild(name) : scene.CreateNode(name);
    if (outermost) {
        // Built inactive: no callback runs before every field and reference is set.
        node.SetActive(false);
        // The wanted flag starts as true and is lowered by an "active" key, here or on an instance
        // that places this node.
        build.activation.emplace_back(&node, true);
    }
    // The root must be claimed before the children are built, because BuildNode gives the role to
    // the first node that finds it vacant.
    if (!dc.root && !dc.scene) dc.root = &node;
    ApplyNodeProperties(keys, path, node, dc, build, outermost);
    if (const json* it = keys.components) ReadComponents(*it, path + ".components", node, dc);
    if (const json* it = keys.children) {
        if (!it->is_array()) {
            dc.read.Expected(path + ".children", "an array of nodes", *it);
        } else {
            ++build.depth;
            std::string childPath = path + ".children[";
            // One buffer serves all the children: it is cut back to just after the bracket and
            // gets the next index, as in "$.children[0]", then "$.children[1]".
            const std::size_t indexAt = childPath.size();
            for (std::size_t i = 0; i < it->size(); ++i) {
                childPath.resize(indexAt);
                childPath += std::to_string(i);
                childPath += ']';
                // A child that fails is left out and its siblings are still built. Children are
                // not outermost, as their inactive ancestor already holds back their callbacks.
                BuildNode((*it)[i], childPath, scene, &node, dc, build, false, {});
            }
            --build.depth;
        }
    }
    return &node;
}

// Sets only the properties whose keys are present; an absent key leaves the node as it is, which
// lets an instance override some values and keep the rest.
void TemplateLibrary::ApplyNodeProperties(const NodeKeys& keys, const std::string& path, Node& node, DocContext& dc,
                                          Build& build, bool outermost) {
    ReadContext& rc = dc.read;
    // Only an instance is renamed here; a plain node already got its name when it was created.
    if (const json* it = keys.name; it && keys.templateName) {
        std::string name;
        if (data::ReadValue(*it, name, rc, path + ".name")) {
            if (name.empty() || name.find_first_of("/:") != std::string::npos) {
                rc.Error(path + ".name", "a node name must be non-empty, without '/' or ':'");
            } else {
                node.SetName(std::move(name));
            }
        }
    }
    if (const json* it = keys.tag) {
        std::string tag;
        if (it->is_string()) {
            node.SetTag(it->get_ref<const std::string&>());
        } else if (data::ReadValue(*it, tag, rc, path + ".tag")) {
            node.SetTag(std::move(tag));
        }
    }
    if (const json* it = keys.layer) {
        int layer = 0;
        if (data::ReadValue(*it, layer, rc, path + ".layer")) {
            // Checked before SetLayer, so a number outside the range is reported and the node
            // keeps its layer.
            if (layer < 0 || layer > 31) {
                rc.Expected(path + ".layer", "a layer number 0..31", *it);
            } else {
                node.SetLayer(layer);
            }
        }
    }
    if (const json* it = keys.active) {
        bool active = true;
        if (data::ReadValue(*it, active, rc, path + ".active")) {
            auto wanted = std::find_if(build.activation.begin(), build.activation.end(),
                                       [&](const auto& entry) { return entry.first == &node; });
            // For an outermost node the flag is only noted, since switching it on now would run
            // callbacks on a half-built tree. If the template's root says false and the instance
            // says true, the later write wins and the node is activated at the end.
            if (outermost && wanted != build.activation.end()) {
                wanted->second = active;
            } else {
                node.SetActive(active); // under an inactive outermost node: no callbacks yet
            }
        }
    }
    if (const json* it = keys.position) {
        Vec3 p{0.0f};
        if (ReadVec3(*it, p) || data::ReadValue(*it, p, rc, path + ".position")) node.SetLocalPosition(p);
    }
    if (const json* it = keys.rotation) {
        Vec3 euler{0.0f};
        if (ReadVec3(*it, euler) || data::ReadValue(*it, euler, rc, path + ".rotation")) node.SetLocalEulerAngles(euler);
    }
    if (const json* it = keys.scale) {
        // Scale alone accepts a bare number, so 2 stands for a uniform scale of 2.
        if (it->is_number()) {
            node.SetLocalScale(Vec3{it->get<float>()});
        } else {
            Vec3 s{1.0f};
            if (ReadVec3(*it, s) || data::ReadValue(*it, s, rc, path + ".scale")) node.SetLocalScale(s);
        }
    }
}

// Adds the listed components in file order. An entry without a usable type is reported and
// skipped, while one with faulty fields is still adopted, so the remaining faults of the file come
// to light in the same pass.
void TemplateLibrary::ReadComponents(const json& j, const std::string& path, Node& node, DocContext& dc) {
    ReadContext& rc = dc.read;
    if (!j.is_array()) {
        rc.Expected(path, "an array of components", j);
        return;
    }
    if (j.size() > kMaxComponentsPerNode) {
        rc.Error(path, "at most " + std::to_string(kMaxComponentsPerNode) + " components on one node, got " +
                           std::to_string(j.size()));
        return;
    }
    // References read from here on record this node as their owner. Components are read before any
    // child is built, so one slot is enough, and it is cleared at the end.
    rc.owner = &node;
    std::string cpath = path + "[";
    const std::size_t indexAt = cpath.size();
    for (std::size_t i = 0; i < j.size(); ++i) {
        cpath.resize(indexAt);
        cpath += std::to_string(i);
        cpath += ']';
        const json& cj = j[i];
        if (!cj.is_object()) {
            rc.Expected(cpath, "an object (a component)", cj);
            continue;
        }
        const auto typeIt = cj.find("type");
        if (typeIt == cj.end() || !typeIt->is_string()) {
            // A missing "type" is passed on as a JSON null, so the message ends in "got null".
            rc.Expected(cpath + ".type", "a registered component type name", typeIt == cj.end() ? json() : *typeIt);
            continue;
        }
        const std::string& typeName = typeIt->get_ref<const std::string&>();
        const TypeInfo* info = _registry.FindType(typeName);
        // The registry also holds types that are not components, hence the check of the kind
        // before createComponent is used.
        if (!info || info->kind != TypeInfo::Kind::Component) {
            rc.Error(cpath + ".type", "unknown component type '" + typeName + "'");
            continue;
        }
        std::unique_ptr<Component> component = info->createComponent();
        if (auto en = cj.find("enabled"); en != cj.end()) {
            bool enabled = true;
            if (data::ReadValue(*en, enabled, rc, cpath + ".enabled")) component->SetEnabled(enabled);
        }
        // "type" and "enabled" are named because they are dealt with here and are not fields of
        // the component's type.
        _registry.ReadObject(*info, info->objectOf(component.get()), cj, rc, cpath, {"type", "enabled"});
        node.AdoptComponent(std::move(component)); // the node is inactive: no callback yet
    }
    rc.owner = nullptr;
}

// Finds the target of each recorded reference and hands it to the fixup's assign function. It must
// run after the document's last node exists, since a reference may point to a node further down.
// One that fails is reported and the others still settle.
void TemplateLibrary::SettleReferences(DocContext& dc) {
    for (RefFixup& fixup : dc.fixups) {
        Node* base = nullptr;
        Node* target = nullptr;
        // In a template, paths start at its root, so "Model/Head" is looked up below that root and
        // an empty path is the root itself.
        if (dc.root) {
            base = dc.root;
            target = fixup.nodePath.empty() ? base : base->Find(fixup.nodePath);
        } else if (fixup.nodePath.empty()) {
            // A scene has no single root, so an empty path means the topmost ancestor of the node
            // that carries the field. The loop body is empty because the climb is all in its
            // header; a null owner ends as "no node".
            for (base = fixup.owner; base && base->Parent(); base = base->Parent()) {
            }
            target = base;
        } else if (dc.scene) {
            target = dc.scene->Find(fixup.nodePath);
        }
        if (!target) {
            dc.read.Error(fixup.path, "no node '" + fixup.nodePath + "' in this " + (dc.root ? "template" : "scene"));
            continue;
        }
        std::string error = fixup.assign(*target, fixup.component);
        if (!error.empty()) dc.read.Error(fixup.path, std::move(error));
    }
    dc.fixups.clear();
}

// False means the scene could not be read at all: a bad name, a file that did not load, or a value
// that is not an object. Faults in single nodes still give true, so a scene with errors is loaded
// as far as it could be built.
bool TemplateLibrary::BuildScene(Scene& scene, std::string_view name, Build& build) {
    if (!AssetFolders::IsSafeAssetName(name) || name.find('/') != std::string_view::npos) {
        build.errors.Add("assets/scenes", "", "'" + std::string(name) + "' is not a scene name");
        return false;
    }
    const Document* doc = LoadDocument("scenes/" + std::string(name) + ".json", build.errors);
    if (!doc->ok) return false;
    DocContext dc(_registry, _folders, build.errors, doc->display);
    // Setting the scene keeps BuildNode from claiming a document root, which would make the first
    // node the base of every path.
    dc.scene = &scene;
    dc.read.templateExists = [this](std::string_view n) { return HasTemplate(n); };
    const json& j = doc->value;
    if (!j.is_object()) {
        dc.read.Expected("$", "an object {\"nodes\": [...]}", j);
        return false;
    }
    for (const auto& [key, v] : j.items()) {
        if (key != "nodes") dc.read.Error("$." + key, "unknown scene key (expected nodes)");
    }
    const auto nodes = j.find("nodes");
    if (nodes == j.end() || !nodes->is_array()) {
        dc.read.Expected("$.nodes", "an array of nodes", nodes == j.end() ? json() : *nodes);
        return true;
    }
    for (std::size_t i = 0; i < nodes->size(); ++i) {
        // Each top-level node counts as outermost, so it is held inactive and activated
        // separately.
        BuildNode((*nodes)[i], "$.nodes[" + std::to_string(i) + "]", scene, nullptr, dc, build, true, {});
    }
    // Waits for the last top-level node, so a reference in the first may point into any other.
    SettleReferences(dc);
    return true;
}

void TemplateLibrary::Activate(Build& build) {
    // Activation can run component callbacks. If one instantiates another template, that call
    // works on a Build of its own and leaves this list alone.
    for (auto& [node, active] : build.activation) {
        if (active) node->SetActive(true);
    }
    build.activation.clear();
}

void TemplateLibrary::Report(const DataErrors& errors) {
    for (const DataError& e : errors.All()) {
        std::string line = e.Text();
        // Each distinct line is logged once in the library's life, so a broken template spawned
        // repeatedly does not fill the log.
        if (_logged.insert(line).second) Log::Error(line);
    }
}

// --- public entry points ------------------------------------------------------------------------------

Node* TemplateLibrary::Instantiate(std::string_view name, Node* parent) {
    DataErrors errors;
    Build build{errors};
    Node* root = nullptr;
    // A parent decides the scene; without one the node goes to the current runtime's active scene,
    // and without a runtime there is nowhere to build.
    if (parent) {
        root = BuildTemplate(name, *parent->GetScene(), parent, build, true, "", "");
    } else if (Runtime* rt = Runtime::Current()) {
        root = BuildTemplate(name, rt->ActiveScene(), nullptr, build, true, "", "");
    } else {
        errors.Add("assets/templates", "", "cannot instantiate '" + std::string(name) + "' without a runtime");
    }
    Report(errors);
    Activate(build);
    return root;
}

Node* TemplateLibrary::Instantiate(std::string_view name, Node* parent, const Vec3& position, const Quat& rotation) {
    DataErrors errors;
    Build build{errors};
    Node* root = nullptr;
    if (parent) {
        root = BuildTemplate(name, *parent->GetScene(), parent, build, true, "", "");
    } else if (Runtime* rt = Runtime::Current()) {
        root = BuildTemplate(name, rt->ActiveScene(), nullptr, build, true, "", "");
    } else {
        errors.Add("assets/templates", "", "cannot instantiate '" + std::string(name) + "' without a runtime");
    }
    // Comes after the file's own position and rotation, which it replaces, and before Activate, so
    // callbacks already see the node in its place.
    if (root) root->SetPositionAndRotation(position, rotation);
    Report(errors);
    Activate(build);
    return root;
}

bool TemplateLibrary::LoadScene(Scene& scene, const std::string& name) {
    DataErrors errors;
    Build build{errors};
    // Even when this is false, Report must still run, as the reason is only in the errors.
    const bool ok = BuildScene(scene, name, build);
    Report(errors);
    Activate(build);
    return ok;
}

void TemplateLibrary::InstallSceneLoader(Runtime& runtime) {
    // The loader captures this library by pointer, so the library must stay alive for as long as
    // the runtime may load scenes through it.
    runtime.SetSceneLoader([this](Scene& scene, const std::string& name) { return LoadScene(scene, name); });
}

// Performs a real build in a throwaway scene, so it finds the same faults as Instantiate, but
// hands them to the caller instead of logging them.
void TemplateLibrary::CheckTemplate(std::string_view name, DataErrors& errors) {
    Scene scratch("validate");
    Build build{errors};
    BuildTemplate(name, scratch, nullptr, build, true, "", "");
    // The entries point to nodes of the scratch scene, so they are dropped before that scene is
    // cleared.
    build.activation.clear(); // nothing is activated: no component callback runs
    scratch.Clear();
}

void TemplateLibrary::CheckScene(std::string_view name, DataErrors& errors) {
    Scene scratch("validate");
    Build build{errors};
    // The result is not needed, because a refused scene has already left its reason in the errors.
    BuildScene(scratch, name, build);
    build.activation.clear();
    scratch.Clear();
}

} // namespace encore
