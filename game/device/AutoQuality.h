// Rates the device's processor, memory and graphics hardware at start-up, combines the ratings
// into a DeviceRank and selects the graphics quality level with the same index. A service of the
// live runtime: its ratings are computed once, from that runtime's DeviceInfo, the first time
// each record is asked for.
#pragma once

#include "engine/scene/Runtime.h"
#include "game/device/DeviceRank.h"

#include <optional>
#include <string>

namespace encore {

struct DeviceFacts;

class AutoQuality final : public Service {
public:
    struct CPURating {
        static constexpr int HIGH_RAM = 4000, MID_RAM = 2500, LOW_RAM = 1200;
        static constexpr int HIGH_CORE = 8, MID_CORE = 4, LOW_CORE = 2;
        static constexpr int HIGH_FREQ = 2000, MID_FREQ = 1700, LOW_FREQ = 1400;
        static constexpr int HIGH_END = 7, MID_END = 4, LOW_END = 1;
        static constexpr int HIGH_POINT = 3, MID_POINT = 2, LOW_POINT = 1, NO_POINT = 0;

        std::string model;  ///< processor type reported by the device
        int coreCount = 0;  ///< logical processors
        int frequency = 0;  ///< MHz (0: not reported, no points)
        int ram = 0;        ///< system memory, MB
        DeviceRank rank = DeviceRank::VERY_LOW_END;

        /// Rates the processor figures of `facts`.
        static CPURating From(const DeviceFacts& facts);
        /// This device's rating (computed on first use; empty figures outside a runtime).
        static const CPURating& CURRENT();
    };

    struct GPURating {
        static constexpr int HIGH_RAM = 4000, MID_RAM = 2500, LOW_RAM = 1200;
        static constexpr int HIGH_SHADER = 50, MID_SHADER = 45, LOW_SHADER = 40;
        static constexpr int HIGH_END = 5, MID_END = 3, LOW_END = 1;
        static constexpr int HIGH_POINT = 3, MID_POINT = 2, LOW_POINT = 1, NO_POINT = 0;

        int id = 0;                   ///< graphics device id
        std::string model;            ///< graphics device name (the GL renderer)
        bool isMultiThreaded = false; ///< the renderer runs on its own thread
        int shaderLvl = 0;            ///< shader capability, 45 for level 4.5
        int ram = 0;                  ///< graphics memory, MB
        DeviceRank rank = DeviceRank::LOW_END;

        /// Rates the graphics figures of `facts` (the shader level comes from its GL version).
        static GPURating From(const DeviceFacts& facts);
        /// This device's rating (computed on first use; empty figures outside a runtime).
        static const GPURating& CURRENT();
    };

    struct DeviceRating {
        std::string model; ///< the device model
        CPURating cpu;
        GPURating gpu;
        /// The lower of the processor and graphics ranks.
        DeviceRank rank = DeviceRank::VERY_LOW_END;

        static DeviceRating From(const DeviceFacts& facts);
        /// This device's rating (computed on first use; empty figures outside a runtime).
        static const DeviceRating& CURRENT();
    };

    explicit AutoQuality(Runtime& runtime) : _runtime(runtime) {}

    /// The rank in force (set by AssessQuality; VERY_LOW_END before it).
    static DeviceRank DeviceQuality();

    /// Rates this device and sets the engine's quality level to the rank. The app runs it once
    /// at start-up, after the graphics device is known.
    static void AssessQuality();

    /// Shader capability on the 40/45/50 scale of a GL version string: "OpenGL ES 3.0" 35,
    /// "OpenGL ES 3.1" 45, "OpenGL ES 3.2" 50; desktop GL 3.3 40, 4.3 45, 4.5 50; 0 when unknown.
    static int ShaderLevelOf(const std::string& glVersion);

private:
    /// The live runtime's service, created on first use; nullptr outside a runtime.
    static AutoQuality* Live();
    const DeviceFacts& Facts() const;
    /// The live runtime's rating held in `slot`, made by `make` on first use; outside a
    /// runtime, the rating of no facts at all.
    template <class Rating, class Make>
    static const Rating& Rated(std::optional<Rating> AutoQuality::*slot, Make make);

    Runtime& _runtime;
    std::optional<CPURating> _cpu;
    std::optional<GPURating> _gpu;
    std::optional<DeviceRating> _device;
    DeviceRank _deviceQuality = DeviceRank::VERY_LOW_END;
};

} // namespace encore
