#include "app/FrameLoop.h"

#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace encore::app {

#ifdef __EMSCRIPTEN__

namespace {
void CallBrowserFrame(void* frame) {
    auto* function = static_cast<FrameFunction*>(frame);
    if ((*function)()) return;
    emscripten_cancel_main_loop();
    delete function;
}
} // namespace

int RunFrameLoop(FrameFunction frame) {
    // Zero frames per second: the browser's animation frames, at the display's rate.
    emscripten_set_main_loop_arg(CallBrowserFrame, new FrameFunction(std::move(frame)), 0, false);
    return 0;
}

#else

int RunFrameLoop(FrameFunction frame) {
    while (frame()) {
    }
    return 0;
}

#endif

} // namespace encore::app
