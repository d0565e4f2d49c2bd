#include "game/core/ComponentExtensions.h"

#include "engine/routine/RoutineWaits.h"
#include "engine/scene/Component.h"

namespace encore {

namespace {

// The action is moved into the coroutine frame; the scheduler destroys the frame unrun when
// the owner goes away.
Routine RunAfterSeconds(float delay, std::function<void()> action) {
    co_await WaitForSeconds(delay);
    if (action) action();
}

Routine RunNextFrame(std::function<void()> action) {
    co_await NextFrame();
    if (action) action();
}

} // namespace

RoutineHandle ComponentExtensions::ExecWithDelay(Component& component, float delay, std::function<void()> action) {
    return StartRoutine(component, RunAfterSeconds(delay, std::move(action)));
}

RoutineHandle ComponentExtensions::ExecNextFrame(Component& component, std::function<void()> action) {
    return StartRoutine(component, RunNextFrame(std::move(action)));
}

} // namespace encore
