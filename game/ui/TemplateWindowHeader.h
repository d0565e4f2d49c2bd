// The header drop shared by the two template end windows: laid out one header height up, it
// falls by 70 % of that height (55 % in creative builds) over 0.4 s with an out-back ease.
#pragma once

namespace encore {

class RectTransform;

struct TemplateWindowHeader {
    /// Share of the start height the header moves by (negative: down).
    static float MoveFactor();
    /// Puts the header's anchored Y at its own height (X unchanged).
    static void Raise(RectTransform& header);
    /// Starts the drop.
    static void Drop(RectTransform& header);
    /// The header's height, laid out or as set in the data.
    static float Height(const RectTransform& header);
};

} // namespace encore
