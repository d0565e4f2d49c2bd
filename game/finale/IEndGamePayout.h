// Who pays the run's coins when the stage dive ends (on the stage or in the audience seats): a
// window of the interface (the result window) that the dive finds by its tag "ResultWindow", or
// among the closed windows.
#pragma once

namespace encore {

class IEndGamePayout {
public:
    virtual ~IEndGamePayout() = default;
    /// Pays the run's coins times `coinMultiplier` (the last bonus panel crossed, 1 without one).
    virtual void OnFinishedEndGame(int coinMultiplier) = 0;
};

} // namespace encore
