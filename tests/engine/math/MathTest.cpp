/*
 * Pins down the conventions of the math helpers: which way positive angles turn, the order in
 * which Euler angles combine, and how ranges are clamped or wrapped. Rotations are mostly checked
 * by what they do to a direction or by the angle between them, with a tolerance, whereas the float
 * remainder must agree with the standard library to the last bit. The easing curves and color
 * parsing are checked at their end points and on input they must refuse. The tests share no state
 * and can run in any order.
 */
#include "engine/math/Color.h"
#include "engine/math/Ease.h"
#include "engine/math/Math.h"
#include "tests/support/VectorExpect.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace encore {
namespace {

using test::ExpectNear;

TEST(Math, PositiveYawTurnsForwardTowardsRight) {
    ExpectNear(math::Euler(0, 90, 0) * math::kForward, math::kRight);
    // Positive pitch tips forward downwards; positive roll tips right upwards.
    ExpectNear(math::Euler(90, 0, 0) * math::kForward, math::kDown);
    ExpectNear(math::Euler(0, 0, 90) * math::kRight, math::kUp);
}

TEST(Math, EulerReadBackLiesInZeroTo360) {
    // The angles themselves are compared, so -90 has to come back as 270 and not merely as an
    // equal rotation.
    ExpectNear(math::ToEuler(math::Euler(0, -90, 0)), {0, 270, 0});
    ExpectNear(math::ToEuler(math::Euler(-30, 0, 0)), {330, 0, 0});
    ExpectNear(math::ToEuler(math::Euler(0, 0, 0)), {0, 0, 0});
}

TEST(Math, EulerRoundTripsThroughZxyOrder) {
    // The pitches 80 and 300 (the same as -60) stay clear of straight up and down, where yaw and
    // roll can no longer be told apart.
    const Vec3 cases[] = {{10, 20, 30}, {80, 200, 350}, {300, 45, 10}, {0, 359, 1}};
    for (const Vec3& e : cases) {
        const Quat q = math::Euler(e);
        // Order check: roll first, then pitch, then yaw.
        const Quat manual = math::AngleAxis(e.y, math::kUp) * math::AngleAxis(e.x, math::kRight) *
                            math::AngleAxis(e.z, math::kForward);
        EXPECT_NEAR(math::Angle(q, manual), 0.0f, 1e-2f);
        // Compared as rotations, so a different triple of angles for the same rotation would pass
        // too.
        EXPECT_NEAR(math::Angle(math::Euler(math::ToEuler(q)), q), 0.0f, 5e-2f) << e.x << "," << e.y << "," << e.z;
    }
}

// Remainder is std::fmod bit for bit: on clip times summed frame by frame, on exact and nearly
// exact multiples, and on what falls back to the library (negative, huge, not finite).
TEST(Math, RemainderIsFmodBitForBit) {
    std::vector<std::pair<float, float>> cases;
    for (float length : {0.4f, 0.5f, 0.6f, 0.8f, 1.0f, 1.0f / 3.0f, 0.1f, 7.25f}) {
        float t = 0.0f;
        // Adding 1/60 again and again gathers rounding error, as a running clip does; 20000 frames
        // are about 333 seconds.
        for (int frame = 0; frame < 20000; ++frame, t += 1.0f / 60.0f) cases.emplace_back(t, length);
        for (int k : {1, 2, 3, 10, 1000, 123457}) {
            const float multiple = static_cast<float>(k) * length;
            cases.emplace_back(multiple, length);
            // The neighboring floats on both sides of a multiple are the hard inputs: just below
            // it the remainder is almost the full length, at the multiple or just above it is near
            // zero. A quotient rounded the wrong way shows up here.
            cases.emplace_back(std::nextafter(multiple, 0.0f), length);
            cases.emplace_back(std::nextafter(multiple, 1e30f), length);
        }
    }
    for (float x : {-0.0f, -1.5f, -7.0f, 3e9f, 1e30f, INFINITY, NAN}) cases.emplace_back(x, 0.8f);
    cases.emplace_back(1.0f, 0.0f);
    cases.emplace_back(1.0f, -0.8f);
    cases.emplace_back(1.0f, NAN);
    for (const auto& [x, y] : cases) {
        const float expected = std::fmod(x, y), got = math::Remainder(x, y);
        // NaN is tested by kind, since its bits may differ. Everything else is compared as bits,
        // which also tells -0 from 0, a difference that == does not see.
        if (std::isnan(expected)) {
            EXPECT_TRUE(std::isnan(got)) << x << " % " << y;
        } else {
            EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(expected)) << x << " % " << y;
        }
    }
}

TEST(Math, LookRotationAndRotateTowards) {
    ExpectNear(math::LookRotation({1, 0, 0}) * math::kForward, {1, 0, 0});
    ExpectNear(math::LookRotation({0, 0, -1}) * math::kUp, {0, 1, 0});
    EXPECT_NEAR(math::ToEuler(math::LookRotation({1, 0, 1})).y, 45.0f, 1e-3f);
    // 30 degrees is the most a step may turn, so a target at 90 is approached by 30, while the
    // target at 20 below is reached exactly and not overshot.
    const Quat step = math::RotateTowards(math::kIdentity, math::Euler(0, 90, 0), 30.0f);
    EXPECT_NEAR(math::ToEuler(step).y, 30.0f, 1e-3f);
    EXPECT_NEAR(math::ToEuler(math::RotateTowards(math::kIdentity, math::Euler(0, 20, 0), 30.0f)).y, 20.0f, 1e-3f);
    EXPECT_NEAR(math::Angle(math::Slerp(math::kIdentity, math::Euler(0, 90, 0), 0.5f), math::Euler(0, 45, 0)), 0,
                1e-2f);
}

TEST(Math, ScalarHelpers) {
    ExpectNear(math::ProjectOnPlane({1, 2, 3}, {0, 1, 0}), {1, 0, 3});
    // The factor 1.5 is held to 1, so the result stops at the end value.
    EXPECT_FLOAT_EQ(math::Lerp(0, 10, 1.5f), 10.0f);
    // An empty range gives 0 where a plain division would be by zero.
    EXPECT_FLOAT_EQ(math::InverseLerp(2, 2, 5), 0.0f);
    // The short way round: from 350 to 10 is +20, not -340.
    EXPECT_FLOAT_EQ(math::DeltaAngle(350, 10), 20.0f);
    EXPECT_NEAR(math::Angle(Vec3{1, 0, 0}, Vec3{0, 0, 1}), 90.0f, 1e-4f);
    ExpectNear(math::Cross(math::kUp, math::kForward), math::kRight);
}

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Counts on InOutBounce being the last enumerator; a curve added after it would go untested.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const auto e = static_cast<Ease>(i);
        EXPECT_NEAR(Evaluate(e, 0.0f), 0.0f, 1e-4f) << EaseName(e);
        EXPECT_NEAR(Evaluate(e, 1.0f), 1.0f, 1e-4f) << EaseName(e);
        EXPECT_EQ(ParseEase(EaseName(e)), e);
    }
    // 1 - (1 - 0.5)² = 0.75.
    EXPECT_FLOAT_EQ(Evaluate(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.0f); // overshoots
    EXPECT_FALSE(ParseEase("Wobbly"));
}

TEST(Color, ParsesHexAndNames) {
    EXPECT_EQ(Color::Parse("#0080ff"), Color::Hex(0x0080ff));
    EXPECT_EQ(Color::Parse("red"), colors::kRed);
    // Names are matched whatever their case.
    EXPECT_EQ(Color::Parse("YELLOW"), Color::Hex(0xffff00));
    // Five digits are refused, not padded to six.
    EXPECT_FALSE(Color::Parse("#12345"));
    EXPECT_FALSE(Color::Parse("#zzzzzz"));
    EXPECT_FALSE(Color::Parse("notacolor"));
}

} // namespace
} // namespace encore
