/*
 * Numbers the active children that have a rectangle and writes each one's anchors, size and
 * position from its column and row.
 */
#include "engine/ui/GridLayout.h"

#include "engine/ui/RectTransform.h"

namespace encore {

void GridLayout::ArrangeChildren(RectTransform& self) {
    Node& node = GetNode();
    const float rowWidth = _cellsPerRow * _cellSize.x + (_cellsPerRow - 1) * _spacing.x;
    // Centring reads this node's width, so it must be laid out already; horizontal padding is then
    // ignored.
    const float startX = _centerRows ? (self.LocalRect().width - rowWidth) * 0.5f : _padding.x;
    int index = 0;
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        Node* child = node.Child(i);
        if (!child->ActiveSelf()) continue;
        auto* rect = child->GetComponent<RectTransform>();
        if (!rect) continue;
        const int col = index % _cellsPerRow, row = index / _cellsPerRow;
        ++index;
        const Vec2 pivot = rect->Pivot();
        rect->SetAnchors(Vec2{0.0f, 1.0f}, Vec2{0.0f, 1.0f});
        rect->SetSizeDelta(_cellSize);
        // The pivot terms move from the cell's corner to the pivot: column 2, cell 100, spacing
        // 10, start 0 and pivot 0.5 give x = 220 + 50 = 270.
        rect->SetAnchoredPosition(Vec2{startX + col * (_cellSize.x + _spacing.x) + pivot.x * _cellSize.x,
                                       -(_padding.y + row * (_cellSize.y + _spacing.y)) - (1.0f - pivot.y) * _cellSize.y});
    }
}

} // namespace encore
