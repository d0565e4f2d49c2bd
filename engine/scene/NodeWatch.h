// Something told when a node's placement in the world may have changed (its local position,
// rotation or scale, its parent, or its layer) and when the node goes away. A node carries at
// most one: the physics world uses it to bring only what moved up to date.
#pragma once

namespace encore {

class Node;

class NodeWatch {
public:
    /// The node's local pose, scale, parent or layer was set (possibly to the same value).
    virtual void NodeChanged(Node& node) = 0;
    /// The node is being freed; the watch must not reach it afterwards.
    virtual void NodeGone(Node& node) = 0;

protected:
    ~NodeWatch() = default;
};

} // namespace encore
