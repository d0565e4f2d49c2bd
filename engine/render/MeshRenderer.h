// Draws a mesh with a material at its node's world transform. The material is shared (an asset
// several renderers use) until GetMaterial() is called: from then on the renderer owns a copy,
// so changing it affects this renderer only.
#pragma once

#include "engine/data/AssetRef.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace encore {

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(MeshPtr mesh, MaterialPtr material) : mesh(std::move(mesh)), _shared(std::move(material)) {}

    std::string_view TypeName() const override { return "MeshRenderer"; }

    /// The mesh drawn (nothing is drawn without one).
    MeshPtr mesh;
    /// Casts a shadow when the quality level has shadows.
    bool castShadows = true;
    /// Receives shadows from other casters.
    bool receiveShadows = true;
    /// Named assets (from data): resolved through RenderAssets when the renderer is created,
    /// unless a mesh or material was set directly.
    MeshRef meshName;
    MaterialRef materialName;

    /// The material in use (the own copy once one was made).
    const MaterialPtr& SharedMaterial() const { return _own ? _own : _shared; }
    /// Sets the shared material and drops an own copy.
    void SetSharedMaterial(MaterialPtr material);
    /// This renderer's own material: a copy of the shared one, made on the first call.
    Material& GetMaterial();
    /// Puts the own copy (when there is one) back to the shared material's properties, in its
    /// own storage: a reused renderer looks as built and its next GetMaterial() copies nothing.
    void RestoreMaterial();
    /// True once GetMaterial() made an own copy.
    bool HasOwnMaterial() const { return _own != nullptr; }

protected:
    void OnCreate() override;

private:
    MaterialPtr _shared;
    MaterialPtr _own;
};

} // namespace encore
