#include "engine/render/MeshRenderer.h"

namespace encore {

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

} // namespace encore
