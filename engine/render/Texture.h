// A texture as the renderer sees it: a size and, for textures made on the CPU, RGBA8 pixels.
// The GL object behind it is created lazily by the renderer (none exists headless); a version
// counter tells the renderer when to upload the pixels again.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace encore {

class Texture {
public:
    Texture() = default;
    /// A w x h RGBA8 texture filled with one colour (0..255 per channel).
    Texture(int width, int height, std::uint32_t rgba = 0xffffffffu);
    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    /// Size in pixels.
    int Width() const { return _width; }
    int Height() const { return _height; }
    /// RGBA8 pixels, rows bottom to top (empty for GPU-only textures such as render targets).
    const std::vector<std::uint8_t>& Pixels() const { return _pixels; }
    /// Replaces the content (w x h RGBA8).
    void SetPixels(int width, int height, std::vector<std::uint8_t> rgba);
    /// Increases whenever pixels change.
    std::uint64_t Version() const { return _version; }
    /// Unique for the process's lifetime (the renderer's cache key; addresses can be reused).
    std::uint64_t Uid() const { return _uid; }
    /// Linear filtering (default) or nearest.
    bool linearFilter = true;

protected:
    int _width = 0;
    int _height = 0;
    std::vector<std::uint8_t> _pixels;
    std::uint64_t _version = 1;

private:
    std::uint64_t _uid = NextUid();
    static std::uint64_t NextUid();
};

using TexturePtr = std::shared_ptr<Texture>;

} // namespace encore
