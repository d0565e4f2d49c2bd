// The application window and its GL ES 3.0 context (SDL2; GL functions through GlApi.h). Portrait
// by default, resizable and high-DPI aware. Offscreen mode uses SDL's offscreen video driver so
// headless runs render without a display (also when SDL_VIDEODRIVER chose that driver). The window also turns SDL events into raw input
// and application pause/resume/quit messages, and paces the loop at 60 frames per second. In the
// browser the window is the page's canvas: the page paces the frames (it calls one per display
// frame) and a hidden tab pauses the application.
#pragma once

#include "engine/math/Math.h"
#include "engine/platform/FrameLengthSnap.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

struct SDL_Window;

namespace encore {

class Runtime;
class RawInput;
class DeviceInfo;

struct WindowOptions {
    int width = 540;            ///< window size in screen points
    int height = 960;
    bool offscreen = false;     ///< SDL's offscreen driver: no display needed
    bool vsync = true;          ///< swap with the display; a limiter keeps 60 fps otherwise
    bool resizable = true;
    std::string title = "Encore";
};

class Window {
public:
    /// Opens the window and makes its GL ES 3.0 context current; nullptr (and `error` set)
    /// when SDL, the window or the context cannot be created.
    static std::unique_ptr<Window> Create(const WindowOptions& options, std::string* error = nullptr);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Parses "WxH" (for example "540x960"); false for anything else or a size outside 16..8192.
    static bool ParseSize(std::string_view text, int& width, int& height);

    /// Size of the GL framebuffer in pixels (larger than the window size on high-DPI screens).
    Vec2 DrawableSize() const;
    /// Window size in screen points.
    Vec2 WindowSize() const;
    /// True on SDL's offscreen driver, whether asked for in the options or chosen by SDL.
    bool Offscreen() const { return _options.offscreen; }
    /// Tells `device` the GL renderer and version of this window's context (its shader level as
    /// major * 10 + minor of the GL ES version).
    void DescribeGraphics(DeviceInfo& device) const;

    /// Handles pending SDL events: pointer events go to `input` (may be nullptr), pause,
    /// resume and quit to the runtime's components. Returns false once quit was asked for.
    bool PumpEvents(Runtime& runtime, RawInput* input);
    bool QuitRequested() const { return _quit; }
    /// Presents the frame and, without vsync, waits for the frame's slot at the target rate (60
    /// a second unless the runtime asks for another), a late wait made up by the next. Offscreen
    /// nothing presents it: the frame is finished here, as a display's swap would wait for it.
    void SwapBuffers();
    /// Seconds to step for the frame since the previous call: the wall clock's, capped at 0.1 s so
    /// a stall is one long frame, snapped to whole slots of the target rate (FrameLengthSnap).
    double FrameDelta();
    /// One frame of the interactive loop: events, a runtime step of the wall-clock frame time
    /// (the renderer draws in its Render phase), then the swap paced at 60 fps. While the
    /// application is paused in the background no frame is stepped. False once quit was asked.
    bool RunFrame(Runtime& runtime, RawInput* input);
    /// Called with the new framebuffer size (pixels) when the window is resized; the app points
    /// it at the renderer's screen size.
    std::function<void(Vec2)> onResize;
    /// True while the application is in the background (minimised, or a hidden browser tab).
    bool Paused() const { return _paused; }
    /// Moves the application to the background or back, telling the runtime's components
    /// (OnApplicationPause) when that changes anything.
    void SetInBackground(Runtime& runtime, bool background);

private:
    Window() = default;
    Vec2 ToScreenPixels(float x, float y) const;

    WindowOptions _options;
    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    bool _quit = false;
    bool _paused = false;
    bool _vsyncActive = false;
    bool _pacedByHost = false; ///< the browser calls each frame: nothing waits here
    std::uint64_t _lastCounter = 0;
    std::uint64_t _lastSwap = 0; ///< the slot the last frame ended at (performance counter)
    FrameLengthSnap _snap;
};

} // namespace encore
