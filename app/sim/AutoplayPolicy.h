// The autoplay policies of headless runs: given what the runner sees of the course ahead, where
// across the course it should head. A policy is a pure function of the observation (the random
// policy also of its own generator, seeded by the run's seed), so a run repeats exactly.
//   none      no input at all: the run never starts (an idle baseline)
//   straight  starts the run and never steers
//   random    heads for a new random place across the course every 0.4 to 1.5 s
//   greedy    heads for good doors, items, supporters and coins, away from bad ones, rivals,
//             mud and dead zones, looking ahead along the course
#pragma once

#include "engine/scene/Random.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace encore::app {

enum class PolicyKind { None, Straight, Random, Greedy };

/// Reads "none", "straight", "random" or "greedy"; false (out unchanged) otherwise.
bool ParsePolicy(std::string_view name, PolicyKind& out);
std::string_view ToString(PolicyKind kind);

/// Something on the course ahead, in the runner's own frame.
struct CourseThing {
    float lateral = 0.0f;   ///< centre, units to the right of the runner
    float ahead = 0.0f;     ///< centre, units in front of the runner
    float halfWidth = 0.5f; ///< half its extent across the course, units
    float worth = 0.0f;     ///< > 0: worth touching; < 0: to avoid (popularity points, about)
};

/// What a policy sees in one frame.
struct Observation {
    double time = 0.0;             ///< simulated seconds since the run began
    float laneX = 0.0f;            ///< runner's sideways position, units from the centre line
    float laneLimit = 2.0f;        ///< furthest sideways position either way, units
    float runnerHalfWidth = 0.35f; ///< half the runner's width, units
    std::span<const CourseThing> things; ///< course objects near the runner (any order)
};

/// The greedy choice: the place across the course (units, within ±laneLimit) whose line ahead
/// touches the most worth, nearer things weighing more, good things best at their middle and
/// bad ones with a margin; ties keep the runner where it is.
float GreedyLane(const Observation& observation);

class AutoplayPolicy {
public:
    AutoplayPolicy(PolicyKind kind, std::uint64_t seed);

    PolicyKind Kind() const { return _kind; }
    /// Whether the policy touches the screen at all (starts runs, presses window buttons).
    bool GivesInput() const { return _kind != PolicyKind::None; }
    /// Whether the policy steers during a run.
    bool Steers() const { return _kind == PolicyKind::Random || _kind == PolicyKind::Greedy; }
    /// Where across the course the runner should head now (units, within ±laneLimit).
    float TargetLane(const Observation& observation);
    /// Forgets the previous run's choices (a new run begins).
    void Reset();

private:
    PolicyKind _kind;
    RandomStream _random;
    float _randomTarget = 0.0f;
    double _nextRandomChange = 0.0;
};

} // namespace encore::app
