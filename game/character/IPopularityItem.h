// A course object that changes popularity when the character runs through it: items and doors.
// The character reads the value, adds it (node tagged "GoodItem") or subtracts it ("BadItem"),
// then tells the object it was picked.
#pragma once

namespace encore {

class IPopularityItem {
public:
    virtual ~IPopularityItem() = default;
    /// Amount gained or lost; never negative.
    virtual int PopularityValue() const = 0;
    /// Called by the character once the value has been applied.
    virtual void OnPicked() = 0;
};

} // namespace encore
