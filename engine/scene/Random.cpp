/*
 * Produces repeatable pseudo-random numbers: each draw turns the old 64-bit state into 32 bits and
 * steps the state on. The static functions share one stream, so the order of calls decides what
 * each gets.
 */
#include "engine/scene/Random.h"

namespace encore {

void RandomStream::Seed(std::uint64_t seed) {
    _state = 0;
    // The increment must be odd for the state to run through its full period.
    _inc = (seed << 1u) | 1u;
    Next();
    _state += 0x9e3779b97f4a7c15ULL ^ seed;
    Next();
}

std::uint32_t RandomStream::Next() {
    const std::uint64_t old = _state;
    _state = old * 6364136223846793005ULL + _inc;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    // Masking keeps the left shift at 0 when rot is 0; shifting by 32 would be undefined.
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
}

// The top 24 bits over 2^24 - 1, so both 0 and 1 can come out.
float RandomStream::Value() { return static_cast<float>(Next() >> 8) / static_cast<float>(0xFFFFFF); }

int RandomStream::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return minInclusive + static_cast<int>(Next() % span);
}

float RandomStream::Range(float min, float max) { return min + (max - min) * Value(); }

namespace {
RandomStream& Shared() {
    static RandomStream stream;
    return stream;
}
} // namespace

void Random::Seed(std::uint64_t seed) { Shared().Seed(seed); }
float Random::Range(float min, float max) { return Shared().Range(min, max); }
int Random::Range(int minInclusive, int maxExclusive) { return Shared().Range(minInclusive, maxExclusive); }
std::uint32_t Random::Next() { return Shared().Next(); }

Vec3 Random::InsideUnitSphere() {
    for (;;) {
        const Vec3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        // Points outside the sphere are drawn again, so a call uses three numbers or a multiple of
        // three.
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vec2 Random::InsideUnitCircle() {
    for (;;) {
        const Vec2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

} // namespace encore
