// Component-wise comparison of vectors for the tests, naming the component that differs.
#pragma once

#include "engine/math/Math.h"

#include <gtest/gtest.h>

namespace encore::test {

/// Expects `actual` within `tolerance` of `expected` on each axis.
inline void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
    EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
    EXPECT_NEAR(actual.z, expected.z, tolerance) << "z";
}

} // namespace encore::test
