#include "app/sim/AutoplayPolicy.h"

#include <algorithm>
#include <cmath>

namespace encore::app {

namespace {

constexpr float kLookAhead = 28.0f;     // units of course the greedy policy weighs
constexpr float kBehindMargin = 0.3f;   // a thing whose centre just passed still touches
constexpr int kCandidates = 21;         // places across the course the greedy policy compares
constexpr float kMovePenalty = 0.02f;   // worth per unit moved: keeps the runner calm
constexpr float kTieEpsilon = 1e-4f;
constexpr float kAvoidMargin = 0.2f;    // units kept clear of bad things beyond touching
constexpr float kCentreBias = 0.3f;     // share of a good thing's worth lost at its edge

// Nearer things count more: the runner reaches them first and has less time to choose.
float Weight(float ahead) { return 1.0f / (1.0f + std::max(ahead, 0.0f) / 8.0f); }

} // namespace

bool ParsePolicy(std::string_view name, PolicyKind& out) {
    static constexpr std::pair<std::string_view, PolicyKind> kNames[] = {
        {"none", PolicyKind::None}, {"straight", PolicyKind::Straight}, {"random", PolicyKind::Random},
        {"greedy", PolicyKind::Greedy}};
    for (const auto& [n, k] : kNames) {
        if (n == name) {
            out = k;
            return true;
        }
    }
    return false;
}

std::string_view ToString(PolicyKind kind) {
    switch (kind) {
    case PolicyKind::None: return "none";
    case PolicyKind::Straight: return "straight";
    case PolicyKind::Random: return "random";
    case PolicyKind::Greedy: return "greedy";
    }
    return "none";
}

namespace {

// Worth touched by a runner whose centre is at `place` across the course.
float ScoreAt(const Observation& o, float place) {
    float score = -kMovePenalty * std::abs(place - o.laneX);
    for (const CourseThing& t : o.things) {
        if (t.ahead < -kBehindMargin || t.ahead > kLookAhead) continue;
        const float at = o.laneX + t.lateral; // the thing's place across the course
        const float off = std::abs(place - at);
        if (t.worth > 0.0f) {
            // Aim well inside good things, best at their middle: steering lags a little.
            if (off <= t.halfWidth) score += t.worth * Weight(t.ahead) * (1.0f - kCentreBias * off / std::max(t.halfWidth, 0.01f));
        } else if (off <= t.halfWidth + o.runnerHalfWidth + kAvoidMargin) {
            score += t.worth * Weight(t.ahead);
        }
    }
    return score;
}

} // namespace

float GreedyLane(const Observation& o) {
    const float limit = std::max(o.laneLimit, 0.0f);
    // Staying put wins ties; a candidate must do strictly better.
    float best = std::clamp(o.laneX, -limit, limit);
    float bestScore = ScoreAt(o, best);
    for (int i = 0; i < kCandidates; ++i) {
        const float c = -limit + 2.0f * limit * static_cast<float>(i) / (kCandidates - 1);
        const float score = ScoreAt(o, c);
        if (score > bestScore + kTieEpsilon) {
            bestScore = score;
            best = c;
        }
    }
    return best;
}

AutoplayPolicy::AutoplayPolicy(PolicyKind kind, std::uint64_t seed) : _kind(kind), _random(seed ^ 0x9e3779b97f4a7c15ULL) {}

void AutoplayPolicy::Reset() {
    _randomTarget = 0.0f;
    _nextRandomChange = 0.0;
}

float AutoplayPolicy::TargetLane(const Observation& o) {
    switch (_kind) {
    case PolicyKind::None:
    case PolicyKind::Straight: return o.laneX;
    case PolicyKind::Random:
        if (o.time >= _nextRandomChange) {
            _randomTarget = _random.Range(-o.laneLimit, o.laneLimit);
            _nextRandomChange = o.time + _random.Range(0.4f, 1.5f);
        }
        return std::clamp(_randomTarget, -o.laneLimit, o.laneLimit);
    case PolicyKind::Greedy: return GreedyLane(o);
    }
    return o.laneX;
}

} // namespace encore::app
