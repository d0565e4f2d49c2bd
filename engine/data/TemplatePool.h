// Reusable template instances for things spawned again and again while a level runs (coin
// fragments, pick effects, pop-ups). An instance is free while its root is switched off: Spawn
// takes a free one, puts it back in the template's own root pose, places it and switches it on;
// only when none is free is a new instance built. Releasing is switching the root off. A level
// fills the shelves it needs when it is built (Warm), so a running frame builds nothing.
//
// A reused instance runs its components' enable callbacks, not their creation callbacks: the
// caller resets whatever it changed on the instance (a fresh one is built as before).
#pragma once

#include "engine/data/TemplateRef.h"
#include "engine/math/Math.h"
#include "engine/scene/Object.h"
#include "engine/scene/Runtime.h"

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace encore {

class Node;

class TemplatePool : public Service {
public:
    explicit TemplatePool(Runtime& runtime);

    /// An instance of the template under `parent` (nullptr: a root of the active scene) in the
    /// template's own local pose; nullptr (after the library logged why) when it cannot be built.
    Node* Spawn(const TemplateRef& ref, Node* parent);
    /// As above, placed at a world position and rotation (world space).
    Node* Spawn(const TemplateRef& ref, Node* parent, const Vec3& position, const Quat& rotation);

    /// Switches a spawned instance off so that a later Spawn reuses it; a node the pool did not
    /// spawn is destroyed instead.
    void Release(Node& node);
    /// Builds switched-off instances (roots of the active scene) until the template has at least
    /// `count` live ones; stops early (after the library logged why) when one cannot be built.
    void Warm(const TemplateRef& ref, std::size_t count);
    /// Moves the pool's instances found under `node` (not `node` itself) to the active scene's
    /// root, switched off, so that destroying `node` keeps them for later spawns.
    void Reclaim(Node& node);

    /// True when `node` is the root of an instance this pool spawned (and it still exists).
    bool Owns(const Node& node) const;

    /// Live instances of the template, free or in use.
    std::size_t InstanceCount(std::string_view name) const;
    /// Live instances of the template that are switched off (free).
    std::size_t FreeCount(std::string_view name) const;

private:
    struct Instance {
        Ref<Node> node;
        Vec3 localPosition{0.0f}; ///< the root's pose as built (parent space)
        Quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vec3 localScale{1.0f};
        const Node* built = nullptr; ///< where the node was built: compared before the reference is resolved
    };
    using Shelf = std::vector<Instance>;

    Node* Take(const TemplateRef& ref, Node* parent, const Vec3* position, const Quat* rotation);
    Shelf& ShelfOf(const std::string& name);
    bool ReclaimUnder(Node& node);
    /// Puts a newly built instance on its shelf and its build place in the index.
    void Keep(Shelf& instances, Node& node);
    /// Makes the index again from the shelves (after instances left them).
    void IndexShelves();

    Runtime& _runtime;
    std::map<std::string, Shelf, std::less<>> _shelves; // by template name
    std::vector<const Node*> _builtAt; ///< every shelved instance's build place, in address order
};

} // namespace encore
