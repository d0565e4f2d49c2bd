#include "engine/render/MeshRenderer.h"

#include "engine/render/RenderAssets.h"
#include "engine/scene/Log.h"
#include "engine/scene/Node.h"

namespace encore {

void MeshRenderer::OnCreate() {
    if (!mesh && meshName) {
        mesh = RenderAssets::FindMesh(meshName.name);
        if (!mesh) Log::Error("MeshRenderer on '" + GetNode().Name() + "': no mesh named '" + meshName.name + "'");
    }
    if (!_shared && !_own && materialName) {
        _shared = RenderAssets::FindMaterial(materialName.name);
        if (!_shared) {
            Log::Error("MeshRenderer on '" + GetNode().Name() + "': no material named '" + materialName.name + "'");
        }
    }
}

void MeshRenderer::SetSharedMaterial(MaterialPtr material) {
    _shared = std::move(material);
    _own.reset();
}

Material& MeshRenderer::GetMaterial() {
    if (!_own) {
        _own = _shared ? std::make_shared<Material>(*_shared) : std::make_shared<Material>();
        if (!_own->name.empty()) _own->name += " (Instance)";
    }
    return *_own;
}

void MeshRenderer::RestoreMaterial() {
    if (!_own) return;
    // Copied straight from the shared material (or one blank material made once): neither a
    // temporary copy nor a new blank one reaches the heap.
    static const Material blank;
    _own->CopyFrom(_shared ? *_shared : blank);
    if (!_own->name.empty()) _own->name += " (Instance)";
}

} // namespace encore
