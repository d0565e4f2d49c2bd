// Marks where a course piece begins (entrance) and ends (exit) and, on corners, the waypoints
// of the curve the character follows through it. The level generator snaps pieces entrance to
// exit; the character builds the corner curve from these points.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Object.h"
#include "game/character/ITurnPath.h"

#include <string_view>

namespace encore {

class DataRegistry;

class LevelSegment final : public Component, public ITurnPath {
public:
    /// Where the piece joins the previous one (may be null on a badly built piece).
    Node* EntrancePoint() const override { return _entrancePoint.Get(); }
    /// Where the next piece joins.
    Node* ExitPoint() const override { return _exitPoint.Get(); }
    /// Its children, in child order, are the waypoints of the curve through the piece.
    Node* MovePath() const override { return _movePath.Get(); }

    std::string_view TypeName() const override { return "LevelSegment"; }
    static void Register(DataRegistry& registry);

private:
    Ref<Node> _entrancePoint;
    Ref<Node> _exitPoint;
    Ref<Node> _movePath;
};

} // namespace encore
