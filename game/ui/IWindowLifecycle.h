// The calls a window's handler receives around each fade of its window, in this order. The
// window manager switches the window's canvas on just before WindowWillAppear and off just after
// WindowDidDisappear; windows whose handler does not implement this are only faded.
#pragma once

namespace encore {

class IWindowLifecycle {
public:
    virtual ~IWindowLifecycle() = default;
    /// The fade-in is starting; the canvas has just been switched on.
    virtual void WindowWillAppear() = 0;
    /// The fade-in has finished.
    virtual void WindowDidAppear() = 0;
    /// The fade-out is starting.
    virtual void WindowWillDisappear() = 0;
    /// The fade-out has finished; the canvas is switched off right after this call.
    virtual void WindowDidDisappear() = 0;
};

} // namespace encore
