/*
 * Clamps a render texture's sides to 1 to 8192 pixels and negative depth bits to 0.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>

namespace encore {

RenderTexture::RenderTexture(int width, int height, int depthBits) : _depthBits(std::max(depthBits, 0)) {
    _width = std::clamp(width, 1, 8192);
    _height = std::clamp(height, 1, 8192);
}

} // namespace encore
