// PNG files of pictures the tests draw or compose, written for a person to look at.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace encore::test {

/// The order of the rows in a pixel buffer: GL reads frames bottom row first.
enum class RowOrder { TopDown, BottomUp };

/// Writes `rgba` (`width` × `height` pixels, four bytes each) to `file`; false when the buffer is
/// too small or the file cannot be written.
bool WritePng(const std::string& file, int width, int height, const std::vector<std::uint8_t>& rgba,
              RowOrder rows = RowOrder::TopDown);

} // namespace encore::test
