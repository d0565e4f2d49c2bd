/*
 * Checks that a four-channel pixel buffer holds every pixel, then encodes it as PNG with
 * stb_image_write, whose implementation is compiled here.
 */
#include "engine/render/PngFile.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include <cstddef>

namespace encore {

bool WritePng(const std::string& file, int width, int height, const std::vector<std::uint8_t>& rgba, RowOrder rows) {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) return false;
    // The flip flag is global stb state, so every call sets it, or an earlier bottom-up write
    // would still apply.
    stbi_flip_vertically_on_write(rows == RowOrder::BottomUp ? 1 : 0);
    return stbi_write_png(file.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

} // namespace encore
