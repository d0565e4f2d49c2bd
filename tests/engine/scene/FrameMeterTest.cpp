// The frame meter reads each second of frames as the player got them.
#include "engine/scene/FrameMeter.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>

#include <vector>

namespace encore {
namespace {

// Feeds frame start times to the meter and expects exactly one reading, produced by the frame that
// completes the second.
TEST(FrameMeterTest, ReadsEachSecondOfFrames) {
    struct Case {
        const char* name;
        std::vector<double> frameMs; ///< frame times fed after the first frame start
        int frames;
        double fps, meanMs, worstMs;
    };
    const Case cases[] = {
        {"steady 60", std::vector<double>(60, 1000.0 / 60.0), 60, 60.0, 1000.0 / 60.0, 1000.0 / 60.0},
        {"one long frame", [] {
             // 30 * 20 ms + 400 ms = 1000 ms: 31 frames with a mean of about 32.3 ms, while the
             // worst frame stays visible at 400 ms.
             std::vector<double> v(30, 20.0);
             v.push_back(400.0);
             return v;
         }(), 31, 31.0, 1000.0 / 31.0, 400.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestRuntime t;
        FrameMeter meter(t.runtime);
        double now = 100.0;
        // The first start has no earlier one to measure from, so n frame times need n + 1 calls.
        meter.FrameStarted(now);
        for (double ms : c.frameMs) {
            // Checked before each frame is fed, the last one included.
            EXPECT_EQ(meter.Readings(), 0u) << "a reading before a whole second was measured";
            now += ms / 1000.0;
            meter.FrameStarted(now);
        }
        ASSERT_EQ(meter.Readings(), 1u);
        EXPECT_EQ(meter.Last().frames, c.frames);
        EXPECT_NEAR(meter.Last().framesPerSecond, c.fps, 1e-6);
        EXPECT_NEAR(meter.Last().meanMs, c.meanMs, 1e-6);
        EXPECT_NEAR(meter.Last().worstMs, c.worstMs, 1e-6);
    }
}

} // namespace
} // namespace encore
