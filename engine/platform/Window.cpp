#include "engine/platform/Window.h"

#include "engine/platform/DeviceInfo.h"
#include "engine/platform/RawInput.h"
#include "engine/scene/Runtime.h"

#include <SDL.h>
#include "engine/platform/GlApi.h"

#include <charconv>

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

namespace encore {

namespace {
constexpr double kTargetFrame = 1.0 / 60.0;
// Seconds of a frame slot at the runtime's target rate (60 a second unless it asks for another).
double TargetFrameSeconds() {
    const Runtime* runtime = Runtime::Current();
    return runtime && runtime->targetFrameRate > 0 ? 1.0 / runtime->targetFrameRate : kTargetFrame;
}
// SDL's video subsystem and the GL driver are started once and shared by every window.
bool s_sdlStarted = false;

#ifdef __EMSCRIPTEN__
// A hidden tab gets no frames, so its events would only be seen once it shows again: the
// browser's own notice moves the application to the background at once.
EM_BOOL OnVisibilityChange(int, const EmscriptenVisibilityChangeEvent* event, void* window) {
    if (Runtime* runtime = Runtime::Current()) {
        static_cast<Window*>(window)->SetInBackground(*runtime, event->hidden != 0);
    }
    return EM_FALSE;
}
#endif
} // namespace

// The outputs are written only when the whole text is accepted. For "540x960" the first number
// must end exactly at the 'x' and the second at the end of the text, so "540x960px" and "540x"
// both fail.
bool Window::ParseSize(std::string_view text, int& width, int& height) {
    const auto x = text.find('x');
    if (x == std::string_view::npos) return false;
    int w = 0, h = 0;
    const auto a = std::from_chars(text.data(), text.data() + x, w);
    const auto b = std::from_chars(text.data() + x + 1, text.data() + text.size(), h);
    if (a.ec != std::errc{} || a.ptr != text.data() + x) return false;
    if (b.ec != std::errc{} || b.ptr != text.data() + text.size()) return false;
    // Also turns away negative numbers, which from_chars accepts.
    if (w < 16 || h < 16 || w > 8192 || h > 8192) return false;
    width = w;
    height = h;
    return true;
}

std::unique_ptr<Window> Window::Create(const WindowOptions& options, std::string* error) {
    auto fail = [&](std::string message) -> std::unique_ptr<Window> {
        if (error) *error = std::move(message);
        return nullptr;
    };
    if (!s_sdlStarted) {
        if (options.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            return fail(std::string("cannot start SDL video: ") + SDL_GetError());
        }
        // Keep the GL driver loaded for the whole process: reopening a window (tests, a
        // resolution change) then reuses it, and the driver's own allocations stay reachable.
        SDL_GL_LoadLibrary(nullptr);
        s_sdlStarted = true;
    }
    std::unique_ptr<Window> window(new Window());
    window->_options = options;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::string_view(driver) == "offscreen") window->_options.offscreen = true;

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
#ifdef __EMSCRIPTEN__
    // The page composes the canvas over what lies under it: an opaque canvas shows each frame as
    // drawn, whatever alpha the drawing left.
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
#else
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    window->_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       options.width, options.height, flags);
    if (!window->_window) return fail(std::string("cannot open the window: ") + SDL_GetError());
    window->_context = SDL_GL_CreateContext(window->_window);
    if (!window->_context) return fail(std::string("cannot create a GL ES 3.0 context: ") + SDL_GetError());
    SDL_GL_MakeCurrent(window->_window, window->_context);
    if (gl_api::ContextVersion() < 30) return fail("the GL context is older than GL ES 3.0");
#ifdef __EMSCRIPTEN__
    window->_pacedByHost = true;
    emscripten_set_visibilitychange_callback(window.get(), EM_FALSE, OnVisibilityChange);
#else
    window->_vsyncActive = !window->_options.offscreen && options.vsync && SDL_GL_SetSwapInterval(1) == 0;
#endif
    window->_lastCounter = SDL_GetPerformanceCounter();
    window->_lastSwap = window->_lastCounter;
    return window;
}

Window::~Window() {
#ifdef __EMSCRIPTEN__
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
#endif
    // The context goes before the window it was created for.
    if (_context) SDL_GL_DeleteContext(_context);
    if (_window) SDL_DestroyWindow(_window);
    // SDL itself stays initialised (with the GL driver) until the process ends.
}

Vec2 Window::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    return Vec2{static_cast<float>(w), static_cast<float>(h)};
}

Vec2 Window::WindowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    return Vec2{static_cast<float>(w), static_cast<float>(h)};
}

Vec2 Window::ToScreenPixels(float x, float y) const {
    // SDL reports points from the top-left; the engine uses pixels from the lower-left.
    const Vec2 points = WindowSize();
    const Vec2 pixels = DrawableSize();
    // With a 540x960 window and a 1080x1920 framebuffer both scales are 2, so the point (100, 60)
    // becomes (200, 1800). A window of zero size falls back to a scale of 1.
    const float sx = points.x > 0 ? pixels.x / points.x : 1.0f;
    const float sy = points.y > 0 ? pixels.y / points.y : 1.0f;
    return Vec2{x * sx, pixels.y - y * sy};
}

bool Window::PumpEvents(Runtime& runtime, RawInput* input) {
    // Set before the events are read, so input has a valid size even if no resize event ever
    // comes.
    if (input) input->SetScreenSize(DrawableSize());
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            // Several quit events can arrive, but the components are told once. The loop goes on
            // to empty the queue.
            if (!_quit) {
                _quit = true;
                runtime.SendApplicationQuit();
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            SetInBackground(runtime, true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            SetInBackground(runtime, false);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                SetInBackground(runtime, true);
            } else if (e.window.event == SDL_WINDOWEVENT_RESTORED) {
                SetInBackground(runtime, false);
            } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                // The size is asked for again in pixels, because the event itself carries screen
                // points. Input learns it before the callback runs.
                if (input) input->SetScreenSize(DrawableSize());
                if (onResize) onResize(DrawableSize());
            }
            break;
        case SDL_MOUSEMOTION:
            // A second guard against mouse events that SDL made from a finger.
            if (input && e.motion.which != SDL_TOUCH_MOUSEID) {
                input->InjectMouseMove(ToScreenPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (input && e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                input->InjectMouseButton(e.type == SDL_MOUSEBUTTONDOWN,
                                         ToScreenPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (!input) break;
            // Finger positions are normalised to the window.
            const Vec2 size = DrawableSize();
            // A finger at y 0.25 from the top of a 1920 pixel framebuffer lands at 0.75 * 1920 =
            // 1440. No point-to-pixel scale is needed here.
            const Vec2 p{e.tfinger.x * size.x, (1.0f - e.tfinger.y) * size.y};
            const int id = static_cast<int>(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) input->InjectTouchDown(id, p);
            else if (e.type == SDL_FINGERMOTION) input->InjectTouchMove(id, p);
            else input->InjectTouchUp(id, p);
            break;
        }
        case SDL_TEXTINPUT:
            if (input) input->InjectText(e.text.text);
            break;
        case SDL_KEYDOWN:
            if (!input) break;
            // Only the keys that edit a text field; typed characters arrive as SDL_TEXTINPUT.
            switch (e.key.keysym.sym) {
            case SDLK_BACKSPACE: input->InjectKey(RawKey::Backspace); break;
            case SDLK_RETURN:
            case SDLK_KP_ENTER: input->InjectKey(RawKey::Enter); break;
            case SDLK_ESCAPE: input->InjectKey(RawKey::Escape); break;
            default: break;
            }
            break;
        default:
            break;
        }
    }
    return !_quit;
}

void Window::SetInBackground(Runtime& runtime, bool background) {
    // Minimise, system and browser notices can report the same change; only a real change passes.
    // The flag is set before the message, so components that read Paused() see the new state.
    if (_paused == background) return;
    _paused = background;
    runtime.SendApplicationPause(background);
}

void Window::DescribeGraphics(DeviceInfo& device) const {
    const auto text = [](GLenum name) {
        // glGetString returns null on an error, and a std::string must not be built from null.
        // This window's context has to be current.
        const auto* value = reinterpret_cast<const char*>(glGetString(name));
        return std::string(value ? value : "");
    };
    GLint major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    // For example, 3.2 becomes 32.
    device.SetGraphicsDevice(text(GL_RENDERER), text(GL_VERSION), major * 10 + minor);
}

void Window::SwapBuffers() {
    // The offscreen driver's surface is a pbuffer, whose swap neither presents nor flushes, so
    // nothing ever waits for a frame: the frames' work piles up in the GL driver's heap (hundreds
    // of megabytes a second on a software rasterizer). Finishing the frame keeps one in flight.
    if (_options.offscreen) glFinish();
    SDL_GL_SwapWindow(_window);
    if (_vsyncActive || _pacedByHost) return;
    if (_options.offscreen) return; // nobody watches: as fast as it goes
    // No vsync: each frame ends at its own slot of the runtime's target frame rate, counted from
    // the previous slot rather than from when the previous wait happened to end, so a wait that
    // ends late (the sleep's granularity, a loaded machine) is made up by the next one and the
    // frames keep the rate. A frame more than a slot late starts the count afresh.
    const double target = TargetFrameSeconds();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    const auto slot = static_cast<std::uint64_t>(target * freq);
    const std::uint64_t now = SDL_GetPerformanceCounter();
    _lastSwap += slot;
    if (now > _lastSwap + slot) {
        _lastSwap = now;
    } else if (now < _lastSwap) {
        SDL_Delay(static_cast<Uint32>(static_cast<double>(_lastSwap - now) * 1000.0 / freq));
    }
}

double Window::FrameDelta() {
    const std::uint64_t now = SDL_GetPerformanceCounter();
    const double dt = static_cast<double>(now - _lastCounter) / static_cast<double>(SDL_GetPerformanceFrequency());
    _lastCounter = now;
    return _snap.Next(dt > 0.1 ? 0.1 : dt, TargetFrameSeconds());
}

bool Window::RunFrame(Runtime& runtime, RawInput* input) {
    if (!PumpEvents(runtime, input)) return false;
    if (_paused) {
        // While paused, events are still polled about 20 times a second without keeping a
        // processor busy.
        if (!_pacedByHost) SDL_Delay(50);
        FrameDelta(); // the time spent away is not game time
        return true;
    }
    runtime.Step(FrameDelta());
    SwapBuffers();
    return !_quit;
}

} // namespace encore
