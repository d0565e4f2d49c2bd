// The state of the run that the windows read from the game flow above them (the main scene's
// game manager, found in the scene): whether the run waits for its first press and whether the
// hidden developer access was unlocked.
#pragma once

namespace encore {

class IRunProgress {
public:
    virtual ~IRunProgress() = default;
    /// The character has been spawned and the run has not started yet.
    virtual bool AwaitsFirstPress() const = 0;
    /// The hidden developer access was unlocked in this process.
    virtual bool DeveloperAccessUnlocked() const = 0;
};

} // namespace encore
