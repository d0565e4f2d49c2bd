// Facts about the build and the platform: debug flag, application version, platform kind.
#pragma once

#include <string_view>

namespace encore {

enum class PlatformKind { Desktop, Android, IPhone };

class BuildInfo {
public:
    /// True in debug (developer) builds; set by the build, overridable for tests.
    static bool IsDebugBuild();
    static void OverrideDebugBuild(bool debug);
    /// The application version, "0.1.0".
    static std::string_view Version();
    static PlatformKind Platform();
    /// Tests may pretend to run on a phone.
    static void OverridePlatform(PlatformKind kind);
};

} // namespace encore
