// A hidden window with a real GL ES context for the tests that draw, on SDL's offscreen driver.
// While it lives the leak checker looks away from the GL driver's own allocations.
#pragma once

#include "engine/platform/Window.h"
#include "tests/support/DriverAllocations.h"

#include <memory>
#include <string>

namespace encore::test {

/// Opens a fixed-size offscreen window and makes its context current; `window` is null (and
/// `error` says why) when no GL context can be made, so a test can skip.
struct OffscreenWindow {
    OffscreenWindow(int width, int height) {
        ::encore::WindowOptions options;
        options.width = width;
        options.height = height;
        options.offscreen = true;
        options.resizable = false;
        window = ::encore::Window::Create(options, &error);
    }

    explicit operator bool() const { return window != nullptr; }

    DriverAllocations driver; ///< first, so the leak checker looks back only once the window is closed
    std::unique_ptr<::encore::Window> window;
    std::string error;
};

} // namespace encore::test
