// How a windowed command's frames are driven. On the desktop RunFrameLoop calls the frame
// function until it returns false, then returns. In the browser the page calls it once per
// display frame (nothing may wait inside a frame there): RunFrameLoop hands it over and returns
// at once, and the function, with all it owns, lives until it returns false.
#pragma once

#include <functional>

namespace encore::app {

/// One frame of the command's loop; false once the command is over.
using FrameFunction = std::function<bool()>;

/// Runs `frame` frame after frame (see above); the command's exit code, 0.
int RunFrameLoop(FrameFunction frame);

} // namespace encore::app
