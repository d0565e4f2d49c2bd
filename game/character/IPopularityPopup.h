// Where the character's popularity changes are shown as they happen: a window of the interface
// (the playing window) that the character finds by its tag "PlayingWindow".
#pragma once

namespace encore {

class IPopularityPopup {
public:
    virtual ~IPopularityPopup() = default;
    /// Shows a popularity gain (isGain) or loss of `point` flying from the character.
    virtual void ShowStackPointUI(int point, bool isGain) = 0;
};

} // namespace encore
