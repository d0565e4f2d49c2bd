/*
 * Turns raw device facts into ranks and applies the result as the graphics quality level.
 * AssessQuality asks for the device rating, which draws on the processor and graphics ratings;
 * each is computed once by Rated and kept in a slot of the live runtime's service. The lower of
 * the two ranks wins and is stored for DeviceQuality to read.
 */
#include "game/device/AutoQuality.h"

#include "engine/platform/DeviceInfo.h"
#include "engine/render/QualitySettings.h"
#include "engine/scene/Runtime.h"

#include <algorithm>
#include <cstdio>

namespace encore {

namespace {

// Points for a figure against the high, middle and low thresholds.
int Points(int value, int high, int mid, int low) {
    // Tested from the top down, so the thresholds must be passed in descending order: 1800 against
    // 2000, 1700 and 1400 fails the first test and scores 2.
    if (value >= high) return 3;
    if (value >= mid) return 2;
    if (value >= low) return 1;
    return 0;
}

} // namespace

AutoQuality* AutoQuality::Live() {
    Runtime* runtime = Runtime::Current();
    return runtime ? &runtime->GetService<AutoQuality>() : nullptr;
}

const DeviceFacts& AutoQuality::Facts() const { return _runtime.GetService<DeviceInfo>().Facts(); }

AutoQuality::CPURating AutoQuality::CPURating::From(const DeviceFacts& facts) {
    CPURating r;
    r.model = facts.processorType;
    r.coreCount = facts.processorCount;
    r.frequency = facts.processorFrequencyMhz;
    r.ram = facts.systemMemoryMb;
    // Eight cores, 1800 MHz and 3000 MB score 3 + 2 + 2 = 7, just enough for HIGH_END. An
    // unreported frequency scores 0 and caps the sum at 6, so such a device reaches MID_END at
    // best.
    const int sum = Points(r.coreCount, HIGH_CORE, MID_CORE, LOW_CORE) + Points(r.frequency, HIGH_FREQ, MID_FREQ, LOW_FREQ) +
                    Points(r.ram, HIGH_RAM, MID_RAM, LOW_RAM);
    r.rank = sum >= HIGH_END  ? DeviceRank::HIGH_END
             : sum >= MID_END ? DeviceRank::MID_END
             : sum >= LOW_END ? DeviceRank::LOW_END
                              : DeviceRank::VERY_LOW_END;
    return r;
}

AutoQuality::GPURating AutoQuality::GPURating::From(const DeviceFacts& facts) {
    GPURating r;
    r.id = facts.graphicsDeviceId;
    r.model = facts.graphicsDeviceName;
    r.isMultiThreaded = facts.graphicsMultiThreaded;
    r.shaderLvl = ShaderLevelOf(facts.graphicsDeviceVersion);
    r.ram = facts.graphicsMemoryMb;
    // The base point keeps the sum at 1 or more: the graphics rank is never VERY_LOW_END.
    const int sum = (r.isMultiThreaded ? 2 : 1) + Points(r.shaderLvl, HIGH_SHADER, MID_SHADER, LOW_SHADER) +
                    Points(r.ram, HIGH_RAM, MID_RAM, LOW_RAM);
    // A multithreaded renderer with shader level 45 and 1000 MB scores 2 + 2 + 0 = 4, which is
    // MID_END.
    r.rank = sum >= HIGH_END ? DeviceRank::HIGH_END : sum >= MID_END ? DeviceRank::MID_END : DeviceRank::LOW_END;
    return r;
}

AutoQuality::DeviceRating AutoQuality::DeviceRating::From(const DeviceFacts& facts) {
    DeviceRating r;
    r.model = facts.deviceModel;
    r.cpu = CPURating::From(facts);
    r.gpu = GPURating::From(facts);
    // Works because DeviceRank values rise with capability: a HIGH_END processor with LOW_END
    // graphics gives LOW_END.
    r.rank = std::min(r.cpu.rank, r.gpu.rank);
    return r;
}

// The member pointer selects which cached rating to use, and make runs only while that slot is
// empty. The returned reference points into the service, so it must not be kept beyond the
// runtime's life.
template <class Rating, class Make>
const Rating& AutoQuality::Rated(std::optional<Rating> AutoQuality::*slot, Make make) {
    AutoQuality* live = Live();
    if (!live) {
        static const Rating none = Rating::From(DeviceFacts{});
        return none;
    }
    std::optional<Rating>& rating = live->*slot;
    if (!rating) rating = make(*live);
    return *rating;
}

const AutoQuality::CPURating& AutoQuality::CPURating::CURRENT() {
    return Rated(&AutoQuality::_cpu, [](const AutoQuality& q) { return From(q.Facts()); });
}

const AutoQuality::GPURating& AutoQuality::GPURating::CURRENT() {
    return Rated(&AutoQuality::_gpu, [](const AutoQuality& q) { return From(q.Facts()); });
}

const AutoQuality::DeviceRating& AutoQuality::DeviceRating::CURRENT() {
    // Made of the processor and graphics ratings already in force, so the three always agree.
    return Rated(&AutoQuality::_device, [](const AutoQuality& q) {
        DeviceRating r;
        r.model = q.Facts().deviceModel;
        // Fills the processor slot if it is still empty, as the next line does for graphics, so
        // the three ratings can be requested in any order.
        r.cpu = CPURating::CURRENT();
        r.gpu = GPURating::CURRENT();
        r.rank = std::min(r.cpu.rank, r.gpu.rank);
        return r;
    });
}

DeviceRank AutoQuality::DeviceQuality() {
    Runtime* runtime = Runtime::Current();
    // FindService, unlike the GetService in Live, lets a mere query leave the service uncreated.
    const AutoQuality* live = runtime ? runtime->FindService<AutoQuality>() : nullptr;
    return live ? live->_deviceQuality : DeviceRank::VERY_LOW_END;
}

void AutoQuality::AssessQuality() {
    AutoQuality* live = Live();
    if (!live) return;
    // Ratings are cached, so a repeated call arrives at the same rank.
    live->_deviceQuality = DeviceRating::CURRENT().rank;
    live->_runtime.GetService<QualitySettings>().SetQualityLevel(static_cast<int>(live->_deviceQuality));
}

int AutoQuality::ShaderLevelOf(const std::string& glVersion) {
    const bool es = glVersion.find("OpenGL ES") != std::string::npos;
    // The first "major.minor" in the text ("OpenGL ES 3.2 Mesa 22.3.6", "4.6.0 NVIDIA ...").
    int major = 0, minor = 0;
    for (std::size_t i = 0; i < glVersion.size(); ++i) {
        if (glVersion[i] >= '0' && glVersion[i] <= '9' &&
            std::sscanf(glVersion.c_str() + i, "%d.%d", &major, &minor) == 2)
            break;
        // A failed sscanf may already have stored a major number; clearing it keeps a lone number
        // without a minor part from passing as a version.
        major = minor = 0;
    }
    // "OpenGL ES 3.2" becomes 32 and "4.6.0" becomes 46; 0 means no version was found.
    const int version = major * 10 + minor;
    if (version == 0) return 0;
    if (es) {
        if (version >= 32) return 50;
        if (version >= 31) return 45;
        if (version >= 30) return 35;
        return 20;
    }
    if (version >= 45) return 50;
    if (version >= 43) return 45;
    if (version >= 33) return 40;
    // This value, like the 35 and 20 for older ES versions, lies below LOW_SHADER and earns no
    // shader points.
    return 30;
}

} // namespace encore
