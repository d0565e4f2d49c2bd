// A course piece whose path the character turns along when it enters the piece's joint: where
// the piece begins and ends, and the waypoints of the curve between (world positions of nodes).
#pragma once

namespace encore {

class Node;

class ITurnPath {
public:
    virtual ~ITurnPath() = default;
    /// Where the piece joins the previous one (may be null on a badly built piece).
    virtual Node* EntrancePoint() const = 0;
    /// Where the next piece joins.
    virtual Node* ExitPoint() const = 0;
    /// Its children, in child order, are the waypoints of the curve (may be null: none).
    virtual Node* MovePath() const = 0;
};

} // namespace encore
