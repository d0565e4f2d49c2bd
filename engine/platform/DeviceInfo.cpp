/*
 * Collects a description of the machine by reading small system text files and asking SDL for the
 * languages. The constructor runs ReadSystem once and stores the result; SetGraphicsDevice later
 * fills in the graphics part. The two Parse functions take text rather than paths, so they work on
 * any sample, and a file that cannot be opened reads as empty text, which ends up as 0 or an empty
 * string.
 */
#include "engine/platform/DeviceInfo.h"

#include "engine/math/NumberText.h"

#include <SDL_locale.h>
#include <SDL_stdinc.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace encore {

namespace {

#if defined(__linux__)
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
#endif

// Strips line ends from the back but not the front; single-value sysfs files end in a newline, so
// their text goes through here too.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
    return s;
}

// Calls `visit(name, value)` for each "name : value" line.
template <class Visit>
void ForEachField(std::string_view text, Visit visit) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a newline is still visited: `end` is then npos, the line takes the
        // rest and the text becomes empty, which ends the loop.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        // The split is at the first colon, so a value may contain further colons.
        visit(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
    }
}

// Leading number of `s` (digits with an optional fraction); 0 when there is none.
double LeadingNumber(std::string_view s) {
    double value = 0.0;
    return number_text::Read(s, value) > 0 && std::isfinite(value) && value > 0 ? value : 0.0;
}

const char* PlatformName() {
#if defined(__ANDROID__)
    return "Android";
#elif defined(__APPLE__)
    return "macOS";
#elif defined(_WIN32)
    return "Windows";
#elif defined(__EMSCRIPTEN__)
    return "Web";
#elif defined(__linux__)
    return "Linux";
#else
    return "Unknown";
#endif
}

#if defined(__linux__)
// Highest cpufreq maximum in kHz over the cores, as MHz (0 when sysfs has none).
int SysfsMaxFrequencyMhz(int processors) {
    long best = 0;
    for (int i = 0; i < processors; ++i) {
        const std::string base = "/sys/devices/system/cpu/cpu" + std::to_string(i) + "/cpufreq/cpuinfo_max_freq";
        // A core without the file yields 0 and leaves `best` alone. A reading of 3600000 kHz
        // becomes 3600 MHz below.
        best = std::max(best, static_cast<long>(LeadingNumber(Trim(ReadText(base)))));
    }
    return static_cast<int>(best / 1000);
}
#endif

} // namespace

DeviceInfo::DeviceInfo(Runtime& runtime) : _facts(ReadSystem()) { (void)runtime; }

// Leaves the device id and the multi-threaded flag as they were; a later Set() replaces these four
// values as well.
void DeviceInfo::SetGraphicsDevice(std::string name, std::string version, int shaderLevel, int memoryMb) {
    _facts.graphicsDeviceName = std::move(name);
    _facts.graphicsDeviceVersion = std::move(version);
    _facts.graphicsShaderLevel = shaderLevel;
    _facts.graphicsMemoryMb = memoryMb;
}

int DeviceInfo::ParseCpuInfo(std::string_view text, std::string* model) {
    double best = 0.0;
    std::string found;
    std::string fallback;
    ForEachField(text, [&](std::string_view name, std::string_view value) {
        // Cores can report different current clocks, so the highest is taken, while the names keep
        // their first non-empty value.
        if (name == "cpu MHz") best = std::max(best, LeadingNumber(value));
        else if (name == "model name" && found.empty()) found = value;
        else if ((name == "Hardware" || name == "Processor") && fallback.empty()) fallback = value;
    });
    if (model) *model = found.empty() ? fallback : found;
    // The cap keeps the rounded value within int whatever the text says; 3599.998 gives 3600.
    return static_cast<int>(std::lround(std::min(best, 1.0e6)));
}

int DeviceInfo::ParseMemInfoMb(std::string_view text) {
    double kb = 0.0;
    ForEachField(text, [&](std::string_view name, std::string_view value) {
        if (name == "MemTotal") kb = LeadingNumber(value);
    });
    // The figure is in kB: 16384000 gives 16000 MB. The cap keeps the conversion within int.
    return static_cast<int>(std::min(kb / 1024.0, 1.0e9));
}

DeviceFacts DeviceInfo::ReadSystem() {
    DeviceFacts facts;
    facts.platform = PlatformName();
    // hardware_concurrency may return 0 when the count is unknown, hence the minimum of 1. This
    // must be set before the cpufreq scan, which loops over that many cores.
    facts.processorCount = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
#if defined(__linux__)
    facts.processorFrequencyMhz = ParseCpuInfo(ReadText("/proc/cpuinfo"), &facts.processorType);
    // Virtual machines and many ARM kernels report no "cpu MHz"; cpufreq knows the maximum.
    facts.processorFrequencyMhz = std::max(facts.processorFrequencyMhz, SysfsMaxFrequencyMhz(facts.processorCount));
    facts.systemMemoryMb = ParseMemInfoMb(ReadText("/proc/meminfo"));
    facts.deviceModel = std::string(Trim(ReadText("/sys/devices/virtual/dmi/id/product_name")));
#endif
    facts.preferredLocales = ReadPreferredLocales();
    return facts;
}

std::vector<std::string> DeviceInfo::ReadPreferredLocales() {
    std::vector<std::string> locales;
    // SDL asks the system (the LANGUAGE / LANG variables on Linux, the user's settings on phones).
    SDL_Locale* list = SDL_GetPreferredLocales();
    if (!list) return locales;
    // The array ends with an entry whose language is null. The strings are copied before SDL_free
    // releases the list, and "de" with country "DE" becomes "de_DE".
    for (const SDL_Locale* l = list; l->language; ++l) {
        std::string locale = l->language;
        if (l->country) locale += std::string("_") + l->country;
        locales.push_back(std::move(locale));
    }
    SDL_free(list);
    return locales;
}

} // namespace encore
