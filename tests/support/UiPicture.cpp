#include "tests/support/UiPicture.h"

#include "engine/ui/UiSystem.h"

#include <epoxy/gl.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include <cstdint>
#include <vector>

namespace encore::test {

bool WriteUiPicture(UiSystem& ui, int width, int height, const std::string& file) {
    glViewport(0, 0, width, height);
    glClearColor(0.45f, 0.72f, 0.98f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ui.Draw();
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    if (glGetError() != GL_NO_ERROR) return false;
    return WritePng(pixels, width, height, file);
}

bool WritePng(const std::vector<std::uint8_t>& pixels, int width, int height, const std::string& file) {
    stbi_flip_vertically_on_write(1); // GL rows run bottom to top
    return stbi_write_png(file.c_str(), width, height, 4, pixels.data(), width * 4) != 0;
}

} // namespace encore::test
