// Pictures of the interface for the tests that draw windows offscreen: clears the bound frame
// to the sky blue the windows are reviewed on, draws the interface and writes the frame as a
// PNG into the folder the test runs in, so a person can look at it.
#pragma once

#include <string>

namespace encore {
class UiSystem;
}

namespace encore::test {

/// Draws `ui` into the current GL frame of `width` × `height` pixels and writes it to `file`;
/// false when GL reports an error or the file cannot be written.
bool WriteUiPicture(UiSystem& ui, int width, int height, const std::string& file);

} // namespace encore::test
