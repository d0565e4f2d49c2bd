// PNG files of pictures for a person to look at: the frames `encore shot` reads from the screen
// and the pictures the tests draw or compose.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace encore {

/// The order of the rows in a pixel buffer: GL reads frames bottom row first.
enum class RowOrder { TopDown, BottomUp };

/// Writes `rgba` (`width` × `height` pixels, four bytes each) to `file`; false when the buffer is
/// too small or the file cannot be written.
bool WritePng(const std::string& file, int width, int height, const std::vector<std::uint8_t>& rgba,
              RowOrder rows = RowOrder::TopDown);

} // namespace encore
