// The game's direct wrapper of the Android vibrator service: Vibrate(ms) for a timed buzz that
// honours the player's haptics setting. The services are looked up once, on first use, through
// the platform bridge to Android system services; without a bridge (any other platform) there
// is no vibrator and Vibrate does nothing. No component of the game calls Vibrate.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace encore {

class AndroidVibrationManager {
public:
    /// The platform bridge to Android system services (installed by the Android backend).
    /// Handles are opaque: 0 means none.
    class Bridge {
    public:
        virtual ~Bridge() = default;
        /// The engine's activity host class.
        virtual std::uintptr_t ActivityHostClass() = 0;
        /// A static object field of a class ("currentActivity").
        virtual std::uintptr_t StaticObjectField(std::uintptr_t cls, std::string_view field) = 0;
        /// `object.method(argument)` returning an object ("getSystemService", "vibrator").
        virtual std::uintptr_t CallObjectMethod(std::uintptr_t object, std::string_view method, std::string_view argument) = 0;
        /// `object.method(value)` with a 64-bit integer argument ("vibrate", milliseconds).
        virtual void CallVoidMethod(std::uintptr_t object, std::string_view method, std::int64_t value) = 0;
    };

    /// Buzzes for `milliseconds` when SaveData.HapticEnabled is true and a vibrator exists.
    static void Vibrate(std::int64_t milliseconds);
    /// True in the Android build.
    static bool IsAndroid();

    /// Installs the bridge and forgets the services looked up so far (the next use looks them
    /// up through the new bridge). nullptr removes it.
    static void InstallBridge(std::unique_ptr<Bridge> bridge);

    /// Looked up once through the bridge.
    static std::uintptr_t activityHostClass();
    static std::uintptr_t currentActivity();
    static std::uintptr_t vibrator();

private:
    static void InitialiseOnce();
};

} // namespace encore
