/*
 * Emits one quad with the borrowed texture, then returns the builder to texture 0, which Image
 * also selects.
 */
#include "engine/ui/RawImage.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiMesh.h"

namespace encore {

void RawImage::Populate(UiMeshBuilder& out, UiSystem&, const RectTransform& rect) {
    if (_texture == 0) return;
    out.SetTexture(_texture);
    out.AddQuad(rect.LocalRect(), _uvRect, DrawColor());
    out.SetTexture(0);
}

} // namespace encore
