// Reads the course around the runner for the autoplay policies: which colliders of the scene
// belong to doors, items, rivals and supporters, coins and diamonds, mud and dead zones, what
// each is worth, and where they lie in the runner's own frame. The list of colliders is
// gathered now and then (Rescan); every frame only their positions are read (Observe), into
// storage that is reused, so neither allocates once the lists have grown. A collider's world
// centre and scale are kept while nothing above it moves.
#pragma once

#include "app/sim/AutoplayPolicy.h"
#include "engine/math/Math.h"
#include "engine/scene/Object.h"

#include <cstdint>
#include <vector>

namespace encore {
class Collider;
class Node;
class Runtime;
} // namespace encore

namespace encore::app {

class CourseScanner {
public:
    /// Gathers the scene's colliders that a policy cares about; with `near`, only those within
    /// `keep` units of it are kept for Observe, so that a long course costs the scan and Observe
    /// only what lies near the runner.
    void Rescan(Runtime& runtime, const Node* near = nullptr, float keep = 0.0f);
    /// Forgets everything (a new scene).
    void Clear() {
        _targets.clear();
        _foundAny = false;
        _known.clear();
        _placed.clear();
        _knownAt = ~std::uint64_t{0};
    }
    /// Positions of the gathered things within `range` units of the runner, in its frame.
    void Observe(const Node& runner, float range, std::vector<CourseThing>& out);
    /// Targets kept by the last rescan.
    std::size_t TargetCount() const { return _targets.size(); }
    /// The last rescan found a target, near or far.
    bool FoundAny() const { return _foundAny; }

    /// Worth of touching a collider's node for a policy (0: does not matter).
    static float WorthOf(const Node& node);

private:
    struct Target {
        Ref<Collider> collider;
        float worth;
        std::size_t known; // its place in _known
    };
    std::vector<Target> _targets;
    bool _foundAny = false;
    std::vector<Collider*> _colliders; // the scene's colliders, active or not (storage reused)
    std::vector<Ref<Collider>> _known; // the same, kept until a component comes in
    // A known collider's world centre and its node's world scale as last worked out, with the
    // nodes from its own up to the root and their pose versions then: while none of them moved
    // (and the centre is the same), both are reused, bit for bit what working them out again gives.
    static constexpr int kPlacedDepth = 8; // deeper chains are worked out every time
    struct Placed {
        Vec3 local{0.0f};
        Vec3 world{0.0f};
        Vec3 scale{1.0f};
        int depth = 0; // nodes in the chain; 0: nothing kept
        const Node* nodes[kPlacedDepth] = {};
        std::uint64_t versions[kPlacedDepth] = {};
    };
    std::vector<Placed> _placed; // one per known collider
    /// `placed` brought up to date for `collider`.
    const Placed& Place(const Collider& collider, Placed& placed);
    std::uint64_t _knownAt = ~std::uint64_t{0}; // the runtime's registration count when gathered
};

} // namespace encore::app
