// The process-wide catalogue of named render assets that data refers to: meshes (the built-in
// primitives "Box", "Sphere", "Cylinder", "Capsule", "Cone", "Torus", "Plane", plus the models
// read from JSON model files) and materials (added by code or read from JSON files).
#pragma once

#include "engine/data/DataErrors.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <string>
#include <string_view>
#include <vector>

namespace encore {

class AssetFolders;

class RenderAssets {
public:
    /// The mesh of that name (built-in primitives are made on first use); nullptr if unknown.
    static MeshPtr FindMesh(std::string_view name);
    static bool HasMesh(std::string_view name);

    /// The shared material of that name; nullptr if unknown.
    static MaterialPtr FindMaterial(std::string_view name);
    static void AddMaterial(std::string name, MaterialPtr material);
    /// Reads a material from JSON text and adds it under `name`:
    ///   {"shader": "Standard", "colors": {"_Color": "#ff0000"}, "floats": {"_Mode": 2},
    ///    "keywords": ["_ALPHABLEND_ON"], "tags": {"RenderType": "Transparent"}, "renderQueue": 3000}
    /// Returns the faults (naming `source` and the JSON path); nothing is added on a fault.
    static DataErrors LoadMaterial(std::string name, std::string_view text, const std::string& source);
    /// Loads every materials/<Name>.json of the asset folders as the material <Name> (a name
    /// may hold sub-folders: materials/sky/Dusk.json is "sky/Dusk"). Returns the faults.
    static DataErrors LoadMaterials(const AssetFolders& folders);
    /// Loads every models/<Name>.json of the asset folders (see ModelFile.h) as the mesh <Name>
    /// (sub-folders as for materials). Returns the faults; a faulty file adds no mesh.
    static DataErrors LoadModels(const AssetFolders& folders);
    /// Forgets the model meshes and every material (tests).
    static void Clear();
};

} // namespace encore
