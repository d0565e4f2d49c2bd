// What the window steps for measured frame lengths: whole slots when the frames keep their pace,
// with the clock's jitter carried on and game time never losing track of the clock, and the
// measured length for frames off the pace.
#include "engine/platform/FrameLengthSnap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace encore {
namespace {

constexpr double kSlot = 1.0 / 60.0;

struct SnapCase {
    std::string name;
    std::vector<double> measured;  ///< frame lengths, in slots
    std::vector<double> stepped;   ///< what is stepped for them, in slots
};

class FrameLengthSnapTest : public ::testing::TestWithParam<SnapCase> {};

TEST_P(FrameLengthSnapTest, StepsWholeSlotsWhileFramesKeepThePaceAndNeverLosesTheClock) {
    const SnapCase& c = GetParam();
    FrameLengthSnap snap;
    double measuredSum = 0.0, steppedSum = 0.0;
    for (std::size_t i = 0; i < c.measured.size(); ++i) {
        const double stepped = snap.Next(c.measured[i] * kSlot, kSlot);
        EXPECT_NEAR(stepped / kSlot, c.stepped[i], 1e-9) << "frame " << i;
        measuredSum += c.measured[i] * kSlot;
        steppedSum += stepped;
        // Game time is the clock's, less a carry of at most the tolerance.
        EXPECT_NEAR(steppedSum + snap.Carry(), measuredSum, 1e-12);
        EXPECT_LE(std::abs(snap.Carry()), FrameLengthSnap::kTolerance * kSlot + 1e-12);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Frames, FrameLengthSnapTest,
    ::testing::Values(
        SnapCase{"Steady", {1.0, 1.0, 1.0}, {1.0, 1.0, 1.0}},
        // Jitter either way becomes whole slots; the carry makes up for it.
        SnapCase{"Jittery", {1.06, 0.95, 1.1, 0.92, 1.0}, {1.0, 1.0, 1.0, 1.0, 1.0}},
        // A frame that missed its slot steps two; one at a lower steady rate, its two each time.
        SnapCase{"MissedSlot", {1.0, 2.05, 1.0}, {1.0, 2.0, 1.0}},
        SnapCase{"HalfRate", {2.0, 1.97, 2.03}, {2.0, 2.0, 2.0}},
        // Off the pace: stepped as measured, with what was carried.
        SnapCase{"OffThePace", {1.1, 1.5, 0.5}, {1.0, 1.6, 0.5}},
        // A frame rate a little too low drifts until the carry passes the tolerance and is stepped.
        SnapCase{"Drift", {1.05, 1.05, 1.05, 1.05}, {1.0, 1.0, 1.15, 1.0}}),
    [](const ::testing::TestParamInfo<SnapCase>& info) { return info.param.name; });

TEST(FrameLengthSnap, WithoutASlotEveryFrameIsSteppedAsMeasured) {
    FrameLengthSnap snap;
    EXPECT_DOUBLE_EQ(snap.Next(0.0123, 0.0), 0.0123);
    EXPECT_DOUBLE_EQ(snap.Next(0.0456, -1.0), 0.0456);
    EXPECT_DOUBLE_EQ(snap.Carry(), 0.0);
}

} // namespace
} // namespace encore
