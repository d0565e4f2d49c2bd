#include "engine/render/RenderAssets.h"

#include "engine/data/AssetFolders.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <map>

namespace encore {

namespace {

struct Catalogue {
    std::map<std::string, MeshPtr, std::less<>> meshes;
    std::map<std::string, MaterialPtr, std::less<>> materials;
};

Catalogue& Get() {
    static Catalogue catalogue;
    return catalogue;
}

MeshPtr BuiltIn(std::string_view name) {
    static const std::map<std::string_view, std::function<Mesh()>> builders{
        {"Box", [] { return Mesh::Box(); }},         {"Sphere", [] { return Mesh::Sphere(); }},
        {"Cylinder", [] { return Mesh::Cylinder(); }}, {"Capsule", [] { return Mesh::Capsule(); }},
        {"Cone", [] { return Mesh::Cone(); }},       {"Torus", [] { return Mesh::Torus(); }},
        {"Plane", [] { return Mesh::Plane(); }},
    };
    auto it = builders.find(name);
    return it == builders.end() ? nullptr : std::make_shared<Mesh>(it->second());
}

} // namespace

MeshPtr RenderAssets::FindMesh(std::string_view name) {
    Catalogue& c = Get();
    auto it = c.meshes.find(name);
    if (it != c.meshes.end()) return it->second;
    MeshPtr mesh = BuiltIn(name);
    if (mesh) c.meshes.emplace(std::string(name), mesh);
    return mesh;
}

void RenderAssets::AddMesh(std::string name, MeshPtr mesh) { Get().meshes[std::move(name)] = std::move(mesh); }

bool RenderAssets::HasMesh(std::string_view name) { return Get().meshes.contains(name) || BuiltIn(name) != nullptr; }

MaterialPtr RenderAssets::FindMaterial(std::string_view name) {
    Catalogue& c = Get();
    auto it = c.materials.find(name);
    return it == c.materials.end() ? nullptr : it->second;
}

void RenderAssets::AddMaterial(std::string name, MaterialPtr material) {
    if (material && material->name.empty()) material->name = name;
    Get().materials[std::move(name)] = std::move(material);
}

std::vector<std::string> RenderAssets::LoadMaterial(std::string name, const std::string& text, const std::string& source) {
    std::vector<std::string> errors;
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) return {source + ": expected a JSON object"};
    auto at = [&](const std::string& path) { return source + ": /" + path; };
    std::string shader = "Standard";
    if (auto it = root.find("shader"); it != root.end()) {
        if (!it->is_string()) errors.push_back(at("shader") + ": expected a shader name");
        else shader = it->get<std::string>();
    }
    static const char* kShaders[] = {"Standard", "Unlit", "Sky", "Particles", "Text"};
    if (std::find(std::begin(kShaders), std::end(kShaders), shader) == std::end(kShaders)) {
        errors.push_back(at("shader") + ": expected Standard, Unlit, Sky, Particles or Text");
    }
    auto material = std::make_shared<Material>(shader);
    material->name = name;
    for (const auto& [key, value] : root.items()) {
        if (key == "shader") continue;
        if (key == "colors") {
            if (!value.is_object()) {
                errors.push_back(at(key) + ": expected an object of colours");
                continue;
            }
            for (const auto& [prop, c] : value.items()) {
                std::optional<Color> color;
                if (c.is_string()) color = Color::Parse(c.get<std::string>());
                else if (c.is_array() && (c.size() == 3 || c.size() == 4) &&
                         std::all_of(c.begin(), c.end(), [](const nlohmann::json& v) { return v.is_number(); })) {
                    color = Color{c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), c.size() == 4 ? c[3].get<float>() : 1.0f};
                }
                if (!color) errors.push_back(at(key + "/" + prop) + ": expected \"#rrggbb\", a colour name or [r, g, b(, a)]");
                else material->SetColor(prop, *color);
            }
        } else if (key == "floats") {
            if (!value.is_object()) {
                errors.push_back(at(key) + ": expected an object of numbers");
                continue;
            }
            for (const auto& [prop, f] : value.items()) {
                if (!f.is_number()) errors.push_back(at(key + "/" + prop) + ": expected a number");
                else material->SetFloat(prop, f.get<float>());
            }
        } else if (key == "keywords") {
            if (!value.is_array()) {
                errors.push_back(at(key) + ": expected a list of keyword names");
                continue;
            }
            for (std::size_t i = 0; i < value.size(); ++i) {
                if (!value[i].is_string()) errors.push_back(at(key + "/" + std::to_string(i)) + ": expected a keyword name");
                else material->EnableKeyword(value[i].get<std::string>());
            }
        } else if (key == "tags") {
            if (!value.is_object()) {
                errors.push_back(at(key) + ": expected an object of tag values");
                continue;
            }
            for (const auto& [tag, v] : value.items()) {
                if (!v.is_string()) errors.push_back(at(key + "/" + tag) + ": expected a string");
                else material->SetOverrideTag(tag, v.get<std::string>());
            }
        } else if (key == "renderQueue") {
            if (!value.is_number_integer() || value.get<int>() < -1 || value.get<int>() > 5000) {
                errors.push_back(at(key) + ": expected an integer from -1 to 5000");
            } else {
                material->renderQueue = value.get<int>();
            }
        } else {
            errors.push_back(at(key) + ": unknown key");
        }
    }
    if (errors.empty()) AddMaterial(std::move(name), std::move(material));
    return errors;
}

std::vector<std::string> RenderAssets::LoadMaterials(const AssetFolders& folders) {
    std::vector<std::string> errors;
    constexpr std::string_view kFolder = "materials/", kExtension = ".json";
    for (const std::string& relative : folders.List("materials", ".json")) {
        const auto file = folders.Find(relative);
        std::string text;
        if (!file || !AssetFolders::ReadText(file->real, text)) {
            errors.push_back(relative + ": cannot be read");
            continue;
        }
        std::string name = relative.substr(kFolder.size(), relative.size() - kFolder.size() - kExtension.size());
        for (std::string& e : LoadMaterial(std::move(name), text, file->display)) errors.push_back(std::move(e));
    }
    return errors;
}

void RenderAssets::Clear() {
    Get().meshes.clear();
    Get().materials.clear();
}

} // namespace encore
