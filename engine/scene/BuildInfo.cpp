/*
 * Answers build and platform questions from compile-time constants, unless a process-wide optional
 * holds an override. An override stays until another replaces it, since no function here empties
 * the optional.
 */
#include "engine/scene/BuildInfo.h"

#include <optional>

namespace encore {

namespace {
#ifdef ENCORE_DEBUG_BUILD
constexpr bool kDebugBuild = true;
#else
constexpr bool kDebugBuild = false;
#endif
std::optional<bool> g_debugOverride;
std::optional<PlatformKind> g_platformOverride;
} // namespace

bool BuildInfo::IsDebugBuild() { return g_debugOverride.value_or(kDebugBuild); }
void BuildInfo::OverrideDebugBuild(bool debug) { g_debugOverride = debug; }
std::string_view BuildInfo::Version() { return ENCORE_VERSION; }

PlatformKind BuildInfo::Platform() {
    // The override is read first, so a desktop binary can take the phone paths.
    if (g_platformOverride) return *g_platformOverride;
#if defined(__ANDROID__)
    return PlatformKind::Android;
#elif defined(__APPLE__) && defined(TARGET_OS_IPHONE)
    return PlatformKind::IPhone;
#else
    return PlatformKind::Desktop;
#endif
}

void BuildInfo::OverridePlatform(PlatformKind kind) { g_platformOverride = kind; }

} // namespace encore
