/*
 * Keeps a shelf of built instances per template name and serves spawns from it. Both Spawn forms
 * go through Take, which reuses a switched-off instance or has the library build one and records
 * it through Keep. An instance stays on its shelf while in use; its root's own switch alone tells
 * free from taken. A sorted list of root addresses mirrors the shelves, so Keep and IndexShelves
 * must update it whenever entries come or go, or Owns gives wrong answers.
 */
#include "engine/data/TemplatePool.h"

#include "engine/data/DataService.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace encore {

TemplatePool::TemplatePool(Runtime& runtime) : _runtime(runtime) {}

Node* TemplatePool::Spawn(const TemplateRef& ref, Node* parent) { return Take(ref, parent, nullptr, nullptr); }

Node* TemplatePool::Spawn(const TemplateRef& ref, Node* parent, const Vec3& position, const Quat& rotation) {
    return Take(ref, parent, &position, &rotation);
}

// The returned reference stays valid while other shelves are added, since std::map does not move
// its elements; Take and Warm hold it across Instantiate, whose creation callbacks may spawn too.
TemplatePool::Shelf& TemplatePool::ShelfOf(const std::string& name) {
    auto shelf = _shelves.find(name);
    if (shelf == _shelves.end()) shelf = _shelves.emplace(name, Shelf{}).first;
    Shelf& instances = shelf->second;
    // Instances destroyed with their parent or their scene leave the shelf (and the index).
    if (std::erase_if(instances, [](const Instance& i) { return !i.node; }) > 0) IndexShelves();
    return instances;
}

void TemplatePool::Keep(Shelf& instances, Node& node) {
    instances.push_back({Ref<Node>(&node), node.LocalPosition(), node.LocalRotation(), node.LocalScale(), &node});
    // Inserting at the upper bound keeps the address order Owns searches by, and tolerates an
    // equal address left by a dead instance not yet dropped.
    _builtAt.insert(std::upper_bound(_builtAt.begin(), _builtAt.end(), &node, std::less<>()), &node);
}

void TemplatePool::IndexShelves() {
    _builtAt.clear();
    for (const auto& [name, instances] : _shelves) {
        for (const Instance& i : instances) _builtAt.push_back(i.built);
    }
    std::sort(_builtAt.begin(), _builtAt.end(), std::less<>());
}

Node* TemplatePool::Take(const TemplateRef& ref, Node* parent, const Vec3* position, const Quat* rotation) {
    Shelf& instances = ShelfOf(ref.name);

    // ShelfOf has just dropped the dead entries, so i.node can be dereferenced here.
    const auto free = std::find_if(instances.begin(), instances.end(), [](const Instance& i) { return !i.node->ActiveSelf(); });
    if (free != instances.end()) {
        Node& node = *free->node;
        // Parent, pose and world placement are set while the root is still off, so enable
        // callbacks run by SetActive see the final place. The world placement comes last because
        // it replaces the local position and rotation.
        node.SetParent(parent, false);
        node.SetLocalPositionAndRotation(free->localPosition, free->localRotation);
        node.SetLocalScale(free->localScale);
        if (position) node.SetPositionAndRotation(*position, *rotation);
        node.SetActive(true);
        return &node;
    }

    TemplateLibrary& library = _runtime.GetService<DataService>().Templates();
    Node* node = position ? library.Instantiate(ref, parent, *position, *rotation) : library.Instantiate(ref, parent);
    if (node) Keep(instances, *node);
    return node;
}

void TemplatePool::Warm(const TemplateRef& ref, std::size_t count) {
    if (ref.Empty()) return;
    Shelf& instances = ShelfOf(ref.name);
    TemplateLibrary& library = _runtime.GetService<DataService>().Templates();
    instances.reserve(count);
    // Instances in use count as well: with 2 on the shelf and a count of 5, three are built.
    while (instances.size() < count) {
        Node* node = library.Instantiate(ref, nullptr);
        if (!node) return;
        Keep(instances, *node);
        node->SetActive(false);
    }
}

void TemplatePool::Reclaim(Node& node) {
    // Moving a child changes the child list: start over after each move (few children).
    while (ReclaimUnder(node)) {
    }
}

bool TemplatePool::ReclaimUnder(Node& node) {
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        Node& child = *node.Child(i);
        // An owned instance moves whole, with whatever pooled instances sit below it; the search
        // does not descend into it first.
        if (Owns(child)) {
            child.SetActive(false);
            child.SetParent(nullptr, false);
            return true;
        }
        if (ReclaimUnder(child)) return true;
    }
    return false;
}

void TemplatePool::Release(Node& node) {
    if (Owns(node)) {
        node.SetActive(false);
    } else {
        Destroy(&node);
    }
}

bool TemplatePool::Owns(const Node& node) const {
    // Most nodes asked about were never built here: the index of build places tells at once.
    if (!std::binary_search(_builtAt.begin(), _builtAt.end(), &node, std::less<>())) return false;
    for (const auto& [name, instances] : _shelves) {
        for (const Instance& i : instances) {
            // The address alone is not proof: a new node may occupy the place of a destroyed
            // instance whose entry is still shelved. The reference must also resolve to this node.
            if (i.built == &node && i.node.Get() == &node) return true;
        }
    }
    return false;
}

std::size_t TemplatePool::InstanceCount(std::string_view name) const {
    const auto shelf = _shelves.find(name);
    if (shelf == _shelves.end()) return 0;
    // Dead entries stay until the next ShelfOf call for this name, so they are skipped here.
    return static_cast<std::size_t>(std::count_if(shelf->second.begin(), shelf->second.end(), [](const Instance& i) { return bool(i.node); }));
}

std::size_t TemplatePool::FreeCount(std::string_view name) const {
    const auto shelf = _shelves.find(name);
    if (shelf == _shelves.end()) return 0;
    return static_cast<std::size_t>(std::count_if(shelf->second.begin(), shelf->second.end(),
                                                  [](const Instance& i) { return i.node && !i.node->ActiveSelf(); }));
}

} // namespace encore
