// A goal line as the character reads it when it crosses one: the finale the goal starts. The
// character finds it on the crossed node of the goal-line layer; a node without one starts the
// stage dive.
#pragma once

#include "game/character/EndGameType.h"

namespace encore {

class IGoalLine {
public:
    virtual ~IGoalLine() = default;
    /// The finale this goal line starts.
    virtual EndGameType GetEndGameType() const = 0;
};

} // namespace encore
