// What the game knows about the device: processor, memory, graphics device and platform. The
// processor and memory figures are read from the system when the service is created (Linux:
// /proc/cpuinfo, sysfs cpufreq, /proc/meminfo); the graphics figures are set by the renderer once
// a GL context exists. Tests replace the whole description with Set().
#pragma once

#include "engine/scene/Runtime.h"

#include <string>
#include <string_view>
#include <vector>

namespace encore {

struct DeviceFacts {
    std::string deviceModel;           ///< the machine's model name ("" when unknown)
    std::string platform;              ///< "Linux", "Android", "Windows", "macOS", "iOS"
    std::string processorType;         ///< processor model name
    int processorCount = 0;            ///< logical processors
    int processorFrequencyMhz = 0;     ///< highest core frequency, MHz (0 when unknown)
    int systemMemoryMb = 0;            ///< total system memory, MB (0 when unknown)
    int graphicsDeviceId = 0;          ///< vendor-specific device id (0 when unknown)
    std::string graphicsDeviceName;    ///< GL renderer string
    std::string graphicsDeviceVersion; ///< GL version string
    int graphicsMemoryMb = 0;          ///< graphics memory, MB (0 when unknown)
    int graphicsShaderLevel = 0;       ///< shader capability, 30 for GL ES 3.0, 32 for 3.2
    bool graphicsMultiThreaded = false; ///< the renderer runs on its own thread
    std::vector<std::string> preferredLocales; ///< the user's languages, most wanted first ("de_DE", "en")
};

class DeviceInfo : public Service {
public:
    /// Reads the processor and memory figures of this machine.
    explicit DeviceInfo(Runtime& runtime);

    const DeviceFacts& Facts() const { return _facts; }
    /// Replaces the description (tests; a fake device).
    void Set(const DeviceFacts& facts) { _facts = facts; }
    /// Called by the renderer once its context exists.
    void SetGraphicsDevice(std::string name, std::string version, int shaderLevel, int memoryMb = 0);

    /// The figures of the running system.
    static DeviceFacts ReadSystem();
    /// The user's languages as the system reports them, most wanted first (may be empty).
    static std::vector<std::string> ReadPreferredLocales();
    /// The highest "cpu MHz" value of /proc/cpuinfo text (0 when none), and its first
    /// "model name" (or "Hardware"/"Processor" on ARM) in `model`.
    static int ParseCpuInfo(std::string_view text, std::string* model = nullptr);
    /// "MemTotal" of /proc/meminfo text in MB (0 when missing).
    static int ParseMemInfoMb(std::string_view text);

private:
    DeviceFacts _facts;
};

} // namespace encore
