// The engine's one shared random generator (PCG32), seedable so headless runs repeat exactly.
#pragma once

#include "engine/math/Math.h"

#include <cstdint>

namespace encore {

class Random {
public:
    static void Seed(std::uint64_t seed);
    /// Uniform float in [min, max].
    static float Range(float min, float max);
    /// Uniform integer in [minInclusive, maxExclusive); min when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    /// Uniform point inside the unit sphere.
    static Vec3 InsideUnitSphere();
    /// Uniform point inside the unit circle.
    static Vec2 InsideUnitCircle();
    /// Raw 32 random bits.
    static std::uint32_t Next();
};

/// A private generator with the same algorithm, for draws that must not disturb the shared one.
class RandomStream {
public:
    explicit RandomStream(std::uint64_t seed = 0x853c49e6748fea9bULL) { Seed(seed); }
    void Seed(std::uint64_t seed);
    std::uint32_t Next();
    float Value();
    int Range(int minInclusive, int maxExclusive);
    float Range(float min, float max);

private:
    std::uint64_t _state = 0;
    std::uint64_t _inc = 0;
};

} // namespace encore
