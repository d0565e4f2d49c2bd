// Deferred actions on a component: run an action after a delay of game time, or on the next
// frame. Each runs as a timed routine owned by the component, so it never runs once the
// component is destroyed or its node deactivated (a scene reload cancels them all).
#pragma once

#include "engine/routine/RoutineHandle.h"

#include <functional>

namespace encore {

class Component;

struct ComponentExtensions {
    /// Runs `action` once, `delay` seconds of game time from now (a delay of 0 or less: on the
    /// next frame). The handle stops it early; it is empty when the component cannot own a
    /// routine now (destroyed, or on an inactive node), and the action then never runs.
    static RoutineHandle ExecWithDelay(Component& component, float delay, std::function<void()> action);
    /// Runs `action` once in the routines phase of the next frame.
    static RoutineHandle ExecNextFrame(Component& component, std::function<void()> action);
};

} // namespace encore
