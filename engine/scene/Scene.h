// A loaded scene: a named set of root nodes. The runtime's scene manager loads scenes by name
// (at the end of a frame) and keeps a "surviving" scene for nodes marked to outlive loads.
#pragma once

#include "engine/scene/Node.h"

#include <memory>
#include <string>
#include <vector>

namespace encore {

class Scene {
public:
    explicit Scene(std::string name) : _name(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return _name; }
    /// Creates a root node (active). Its components are added by the caller.
    Node& CreateNode(std::string name);
    std::size_t RootCount() const { return _roots.size(); }
    Node* Root(std::size_t i) const { return i < _roots.size() ? _roots[i].get() : nullptr; }
    /// Makes room for `count` roots, so that nodes made roots in a running frame (effects let go
    /// of by their parents) allocate nothing.
    void ReserveRoots(std::size_t count) { _roots.reserve(count); }
    /// Root node by name, or a descendant by path "Root/Child".
    Node* Find(std::string_view path) const;

    /// Destroys every root (with callbacks) and releases the memory now.
    void Clear();

private:
    friend class Node;
    friend class Runtime;

    void AdoptRoot(std::unique_ptr<Node> node);
    std::unique_ptr<Node> DetachRoot(Node* node);
    /// Removes what was destroyed, walking only the roots marked as holding something destroyed.
    void RemoveDestroyed(std::vector<std::unique_ptr<Node>>& graveyard,
                         std::vector<std::unique_ptr<Component>>& graveComponents);

    std::string _name;
    std::vector<std::unique_ptr<Node>> _roots;
    bool _holdsDestroyed = false; ///< a destroyed node is somewhere in the scene
};

} // namespace encore
