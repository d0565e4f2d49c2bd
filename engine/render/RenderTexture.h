// A texture a camera renders into (colour RGBA8 plus a depth buffer), readable afterwards as a
// normal texture, for example by the UI. The GL objects are made by the renderer on first use.
#pragma once

#include "engine/render/Texture.h"

namespace encore {

class RenderTexture final : public Texture {
public:
    /// A target of w x h pixels; depth is a 24-bit depth buffer when `depthBits` > 0.
    RenderTexture(int width, int height, int depthBits = 24);

    int DepthBits() const { return _depthBits; }
private:
    int _depthBits;
};

using RenderTexturePtr = std::shared_ptr<RenderTexture>;

} // namespace encore
