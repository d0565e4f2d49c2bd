/*
 * Renders the interface into the bound GL frame, reads the pixels back and encodes them.
 */
#include "tests/support/UiPicture.h"

#include "engine/ui/UiSystem.h"
#include "engine/render/PngFile.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

namespace encore::test {

bool WriteUiPicture(UiSystem& ui, int width, int height, const std::string& file) {
    glViewport(0, 0, width, height);
    glClearColor(0.45f, 0.72f, 0.98f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ui.Draw();
    // Four bytes per pixel keep rows aligned to GL's default packing, so no padding: 100 × 50
    // needs 20000 bytes.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // An error still pending from earlier GL calls can also end here, before any file is written.
    if (glGetError() != GL_NO_ERROR) return false;
    return WritePng(file, width, height, pixels, RowOrder::BottomUp);
}

} // namespace encore::test
