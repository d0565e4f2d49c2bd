/*
 * Fills and replaces the CPU pixels of a texture, sizing the buffer to four bytes per pixel and
 * treating negative sizes as 0.
 */
#include "engine/render/Texture.h"

#include <algorithm>

namespace encore {

Texture::Texture(int width, int height, std::uint32_t rgba)
    : _width(std::max(width, 0)), _height(std::max(height, 0)) {
    // The cast comes first so that the product is computed in `size_t` and not in `int`.
    _pixels.resize(static_cast<std::size_t>(_width) * _height * 4);
    for (std::size_t i = 0; i < _pixels.size(); i += 4) {
        // Red sits in the top byte: 0xff8000ff gives 255, 128, 0, 255.
        _pixels[i + 0] = static_cast<std::uint8_t>(rgba >> 24);
        _pixels[i + 1] = static_cast<std::uint8_t>(rgba >> 16);
        _pixels[i + 2] = static_cast<std::uint8_t>(rgba >> 8);
        _pixels[i + 3] = static_cast<std::uint8_t>(rgba);
    }
}

Texture::~Texture() = default;

std::uint64_t Texture::NextUid() {
    // Counting starts at 1, so 0 is never handed out.
    static std::uint64_t next = 0;
    return ++next;
}

void Texture::SetPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    _width = std::max(width, 0);
    _height = std::max(height, 0);
    // Short input is padded with zeros, long input cut.
    rgba.resize(static_cast<std::size_t>(_width) * _height * 4, 0);
    _pixels = std::move(rgba);
    ++_version;
}

} // namespace encore
