// The movement the character hands over to once it crossed a goal line that starts the stage
// dive (a component on the character's node, one frame after PlayerReachGoal).
#pragma once

namespace encore {

class IEndGameMovement {
public:
    virtual ~IEndGameMovement() = default;
    /// Takes over the character's movement.
    virtual void StartMove() = 0;
};

} // namespace encore
