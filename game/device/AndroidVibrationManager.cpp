/*
 * Finds the vibrator service through the bridge and forwards timed buzzes to it. The state sits in
 * one Services record: Vibrate and the three handle getters run InitialiseOnce before reading it,
 * and InstallBridge replaces it, which makes the next use look everything up again.
 */
#include "game/device/AndroidVibrationManager.h"

#include "engine/scene/BuildInfo.h"
#include "game/config/SaveDataManager.h"

namespace encore {

namespace {

struct Services {
    std::unique_ptr<AndroidVibrationManager::Bridge> bridge;
    bool initialised = false;
    std::uintptr_t activityHostClass = 0;
    std::uintptr_t currentActivity = 0;
    std::uintptr_t vibrator = 0;
};

Services& State() {
    static Services services;
    return services;
}

} // namespace

void AndroidVibrationManager::InstallBridge(std::unique_ptr<Bridge> bridge) {
    Services& s = State();
    s = Services{};
    s.bridge = std::move(bridge);
}

void AndroidVibrationManager::InitialiseOnce() {
    Services& s = State();
    if (s.initialised) return;
    // Set before the lookup, so a missing bridge or a failed step is not tried again until
    // InstallBridge resets the record.
    s.initialised = true;
    if (!s.bridge) return;
    s.activityHostClass = s.bridge->ActivityHostClass();
    // Each step needs the handle from the one before; a 0 ends the chain and leaves the later
    // handles 0.
    if (s.activityHostClass) s.currentActivity = s.bridge->StaticObjectField(s.activityHostClass, "currentActivity");
    if (s.currentActivity) s.vibrator = s.bridge->CallObjectMethod(s.currentActivity, "getSystemService", "vibrator");
}

std::uintptr_t AndroidVibrationManager::activityHostClass() {
    InitialiseOnce();
    return State().activityHostClass;
}
std::uintptr_t AndroidVibrationManager::currentActivity() {
    InitialiseOnce();
    return State().currentActivity;
}
std::uintptr_t AndroidVibrationManager::vibrator() {
    InitialiseOnce();
    return State().vibrator;
}

bool AndroidVibrationManager::IsAndroid() { return BuildInfo::Platform() == PlatformKind::Android; }

void AndroidVibrationManager::Vibrate(std::int64_t milliseconds) {
    SaveDataManager* saves = SaveDataManager::Instance();
    // Checked first, so Vibrate starts no lookup while haptics are off or no save manager exists.
    if (!saves || !saves->Data().HapticEnabled) return;
    InitialiseOnce();
    Services& s = State();
    if (s.bridge && s.vibrator) s.bridge->CallVoidMethod(s.vibrator, "vibrate", milliseconds);
}

} // namespace encore
