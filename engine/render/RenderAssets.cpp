/*
 * Holds one process-wide catalogue of meshes and materials, shared by name through
 * reference-counted pointers. Built-in meshes enter it when first looked up; models and other
 * materials come from loaders that walk an asset folder, or from code that adds them. Adding under
 * a name already taken replaces the entry, while anyone holding the old pointer keeps the old
 * object. The catalogue takes no lock, so callers must not change it from several threads at once.
 */
#include "engine/render/RenderAssets.h"

#include "engine/data/AssetFolders.h"
#include "engine/data/JsonText.h"
#include "engine/render/ModelFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <optional>
#include <functional>
#include <map>

namespace encore {

namespace {

// The transparent std::less<> lets find() take a string_view without building a std::string for
// each lookup.
struct Catalogue {
    std::map<std::string, MeshPtr, std::less<>> meshes;
    std::map<std::string, MaterialPtr, std::less<>> materials;
};

Catalogue& Get() {
    // Constructed on the first call, so it is ready even for code that runs during static
    // initialisation.
    static Catalogue catalogue;
    return catalogue;
}

// Holds functions rather than meshes, so a name can be tested without building geometry. The keys
// are views of string literals, which live as long as the program.
const std::map<std::string_view, std::function<Mesh()>>& BuiltInBuilders() {
    static const std::map<std::string_view, std::function<Mesh()>> builders{
        {"Box", [] { return Mesh::Box(); }},         {"Sphere", [] { return Mesh::Sphere(); }},
        {"Cylinder", [] { return Mesh::Cylinder(); }}, {"Capsule", [] { return Mesh::Capsule(); }},
        {"Cone", [] { return Mesh::Cone(); }},       {"Torus", [] { return Mesh::Torus(); }},
        {"Plane", [] { return Mesh::Plane(); }},
    };
    return builders;
}

// The round built-in shapes keep a coarse copy for when they are small on screen: while the
// bounding sphere spans at most 16 pixels the round outline is at most 9 pixels in radius, which
// 12 sides in place of 24 follow to a third of a pixel.
constexpr float kCoarseBelowPixels = 16.0f;

// Builds a new mesh on each call; FindMesh stores the result, so a shape is built once until
// Clear.
MeshPtr BuiltIn(std::string_view name) {
    auto it = BuiltInBuilders().find(name);
    if (it == BuiltInBuilders().end()) return nullptr;
    auto mesh = std::make_shared<Mesh>(it->second());
    // The coarse copies state their dimensions, which must match the shape from the builder table,
    // or the object would change size when the copies are swapped.
    if (name == "Sphere") mesh->coarse = std::make_shared<Mesh>(Mesh::Sphere(0.5f, 12, 8));
    if (name == "Capsule") mesh->coarse = std::make_shared<Mesh>(Mesh::Capsule(0.5f, 2.0f, 12));
    if (mesh->coarse) mesh->coarseBelowPixels = kCoarseBelowPixels;
    return mesh;
}

} // namespace

MeshPtr RenderAssets::FindMesh(std::string_view name) {
    Catalogue& c = Get();
    // The catalogue is searched before the built-in shapes, so a model file named Box takes the
    // place of the primitive.
    auto it = c.meshes.find(name);
    if (it != c.meshes.end()) return it->second;
    MeshPtr mesh = BuiltIn(name);
    // An unknown name is not remembered, so a model loaded later under that name is still found.
    if (mesh) c.meshes.emplace(std::string(name), mesh);
    return mesh;
}

// Asked for every mesh name a template reads: a built-in shape is known by name, not built.
bool RenderAssets::HasMesh(std::string_view name) { return Get().meshes.contains(name) || BuiltInBuilders().contains(name); }

MaterialPtr RenderAssets::FindMaterial(std::string_view name) {
    Catalogue& c = Get();
    auto it = c.materials.find(name);
    return it == c.materials.end() ? nullptr : it->second;
}

// A material without a name takes the catalogue name; one that has a name keeps it, even when
// added under another. A null material is stored, and FindMaterial then answers as for an unknown
// name.
void RenderAssets::AddMaterial(std::string name, MaterialPtr material) {
    if (material && material->name.empty()) material->name = name;
    Get().materials[std::move(name)] = std::move(material);
}

namespace {

// A material number: finite and within the range of a float.
std::optional<float> MaterialNumber(const nlohmann::json& v) {
    if (!v.is_number()) return std::nullopt;
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > 1e9) return std::nullopt;
    return static_cast<float>(d);
}

// Text goes to Color::Parse; an array needs three or four numbers. Alpha starts at 1, so [1, 0.5,
// 0] becomes (1, 0.5, 0, 1). Channels are not clamped to 0..1, so 2.5 is kept as it is.
std::optional<Color> MaterialColor(const nlohmann::json& c) {
    if (c.is_string()) return Color::Parse(c.get<std::string>());
    if (!c.is_array() || (c.size() != 3 && c.size() != 4)) return std::nullopt;
    float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (std::size_t i = 0; i < c.size(); ++i) {
        const std::optional<float> v = MaterialNumber(c[i]);
        if (!v) return std::nullopt;
        channels[i] = *v;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

} // namespace

DataErrors RenderAssets::LoadMaterial(std::string name, std::string_view text, const std::string& source) {
    DataErrors errors;
    const std::optional<nlohmann::json> parsed = ParseJsonText(text, source, errors);
    if (!parsed) return errors;
    const nlohmann::json& root = *parsed;
    if (!root.is_object()) {
        errors.Add(source, "$", "expected a JSON object, got " + DescribeJson(root));
        return errors;
    }
    auto fault = [&](const std::string& path, std::string message) { errors.Add(source, "$." + path, std::move(message)); };
    // An absent shader means Standard. A value that is not a string also leaves Standard here, so
    // the list check below does not report it again.
    std::string shader = "Standard";
    if (auto it = root.find("shader"); it != root.end()) {
        if (!it->is_string()) fault("shader", "expected a shader name");
        else shader = it->get<std::string>();
    }
    static const char* kShaders[] = {"Standard", "Unlit", "Sky", "Particles", "Text"};
    if (std::find(std::begin(kShaders), std::end(kShaders), shader) == std::end(kShaders)) {
        fault("shader", "expected Standard, Unlit, Sky, Particles or Text");
    }
    // The shader is read ahead of the loop because the constructor needs it. An unknown shader
    // still gets a material, so that the remaining keys are checked in the same pass; the recorded
    // fault keeps it out of the catalogue.
    auto material = std::make_shared<Material>(shader);
    // Copied, not moved: the name is needed again as the catalogue key at the end.
    material->name = name;
    for (const auto& [key, value] : root.items()) {
        if (key == "shader") continue;
        if (key == "colors") {
            if (!value.is_object()) {
                fault(key, "expected an object of colours");
                continue;
            }
            for (const auto& [prop, c] : value.items()) {
                const std::optional<Color> color = MaterialColor(c);
                // The path names the exact property, for example "$.colors._Color", and the loop
                // goes on to the next one.
                if (!color) fault(key + "." + prop, "expected \"#rrggbb\", a colour name or [r, g, b(, a)]");
                else material->SetColor(prop, *color);
            }
        } else if (key == "floats") {
            if (!value.is_object()) {
                fault(key, "expected an object of numbers");
                continue;
            }
            for (const auto& [prop, f] : value.items()) {
                const std::optional<float> number = MaterialNumber(f);
                if (!number) fault(key + "." + prop, "expected a number from -1e9 to 1e9");
                else material->SetFloat(prop, *number);
            }
        } else if (key == "keywords") {
            if (!value.is_array()) {
                fault(key, "expected a list of keyword names");
                continue;
            }
            for (std::size_t i = 0; i < value.size(); ++i) {
                if (!value[i].is_string()) fault(key + "[" + std::to_string(i) + "]", "expected a keyword name");
                else material->EnableKeyword(value[i].get<std::string>());
            }
        } else if (key == "tags") {
            if (!value.is_object()) {
                fault(key, "expected an object of tag values");
                continue;
            }
            for (const auto& [tag, v] : value.items()) {
                if (!v.is_string()) fault(key + "." + tag, "expected a string");
                else material->SetOverrideTag(tag, v.get<std::string>());
            }
        } else if (key == "renderQueue") {
            // The range is compared as a double before narrowing, so an integer too big for an
            // int, such as 4294967296, is refused instead of being cut down to one that fits.
            if (!value.is_number_integer() || value.get<double>() < -1 || value.get<double>() > 5000) {
                fault(key, "expected an integer from -1 to 5000");
            } else {
                material->renderQueue = value.get<int>();
            }
        } else {
            fault(key, "unknown key");
        }
    }
    if (errors.Empty()) AddMaterial(std::move(name), std::move(material));
    return errors;
}

namespace {

// Reads every <folder>/<Name>.json of the asset folders with `load`, which is given <Name>
// (sub-folders kept), the text and the file's name for messages.
DataErrors LoadEach(const AssetFolders& folders, const std::string& folder,
                    const std::function<void(std::string, const std::string&, const std::string&, DataErrors&)>& load) {
    DataErrors errors;
    constexpr std::string_view kExtension = ".json";
    for (const std::string& relative : folders.List(folder, kExtension)) {
        const auto file = folders.Find(relative);
        std::string text;
        // A file that cannot be found or read costs only itself; the rest of the folder is still
        // loaded.
        if (!file || !AssetFolders::ReadText(file->real, text)) {
            errors.Add("assets/" + relative, "", "cannot be read");
            continue;
        }
        // Cuts the folder, its slash and the extension off the path. "materials/sky/Dusk.json" has
        // 23 characters and start is 10, so 23 - 10 - 5 = 8 characters remain: "sky/Dusk". This
        // relies on List returning paths that begin with the folder.
        const std::size_t start = folder.size() + 1;
        load(relative.substr(start, relative.size() - start - kExtension.size()), text, file->display, errors);
    }
    return errors;
}

} // namespace

DataErrors RenderAssets::LoadMaterials(const AssetFolders& folders) {
    return LoadEach(folders, "materials", [](std::string name, const std::string& text, const std::string& source, DataErrors& errors) {
        errors.Append(RenderAssets::LoadMaterial(std::move(name), text, source));
    });
}

DataErrors RenderAssets::LoadModels(const AssetFolders& folders) {
    return LoadEach(folders, "models", [](std::string name, const std::string& text, const std::string& source, DataErrors& errors) {
        std::optional<Mesh> mesh = model_file::Read(text, source, errors);
        if (!mesh) return;
        // The name is copied into the mesh before the next line moves it into the key.
        mesh->name = name;
        Get().meshes[std::move(name)] = std::make_shared<Mesh>(std::move(*mesh));
    });
}

// Drops only the catalogue's own references: objects held elsewhere live on. Built-in meshes go
// too, so the next FindMesh builds a new one with a different pointer.
void RenderAssets::Clear() {
    Get().meshes.clear();
    Get().materials.clear();
}

} // namespace encore
