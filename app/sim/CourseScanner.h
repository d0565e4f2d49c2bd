// Reads the course around the runner for the autoplay policies: which colliders of the scene
// belong to doors, items, rivals and supporters, coins and diamonds, mud and dead zones, what
// each is worth, and where they lie in the runner's own frame. The list of colliders is
// gathered now and then (Rescan); every frame only their positions are read (Observe), into
// storage that is reused, so neither allocates once the lists have grown.
#pragma once

#include "app/sim/AutoplayPolicy.h"
#include "engine/scene/Object.h"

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
    /// `keep` units of it are kept for Observe (TargetCount still counts them all), so that a
    /// long course costs Observe only what lies near the runner.
    void Rescan(Runtime& runtime, const Node* near = nullptr, float keep = 0.0f);
    /// Forgets everything (a new scene).
    void Clear() {
        _targets.clear();
        _found = 0;
    }
    /// Positions of the gathered things within `range` units of the runner, in its frame.
    void Observe(const Node& runner, float range, std::vector<CourseThing>& out) const;
    std::size_t TargetCount() const { return _found; }

    /// Worth of touching a collider's node for a policy (0: does not matter).
    static float WorthOf(const Node& node);

private:
    struct Target {
        Ref<Collider> collider;
        float worth;
    };
    std::vector<Target> _targets;
    std::size_t _found = 0; // targets of the last rescan, near or not
    std::vector<Collider*> _colliders; // the scene's colliders at the last rescan (storage reused)
};

} // namespace encore::app
