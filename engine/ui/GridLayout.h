// Places the node's active children in a grid of fixed cells, a given number per row, from the
// upper-left corner (or centred along each row), with spacing and padding in canvas units.
#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"

namespace encore {

class DataRegistry;

class GridLayout : public Component, public ChildLayout {
public:
    std::string_view TypeName() const override { return "GridLayout"; }

    Vec2 CellSize() const { return _cellSize; }
    void SetCellSize(Vec2 s) { _cellSize = s; }
    Vec2 Spacing() const { return _spacing; }
    void SetSpacing(Vec2 s) { _spacing = s; }
    /// Cells per row, at least 1.
    int CellsPerRow() const { return _cellsPerRow; }
    void SetCellsPerRow(int n) { _cellsPerRow = std::max(n, 1); }
    /// Space left free at the left and top edges.
    Vec2 Padding() const { return _padding; }
    void SetPadding(Vec2 p) { _padding = p; }
    /// Rows are centred horizontally in the rectangle instead of starting at the left.
    bool CenterRows() const { return _centerRows; }
    void SetCenterRows(bool on) { _centerRows = on; }

    void ArrangeChildren(RectTransform& self) override;
    static void Register(DataRegistry& registry);

private:
    Vec2 _cellSize{100.0f, 100.0f};
    Vec2 _spacing{0.0f};
    Vec2 _padding{0.0f};
    int _cellsPerRow = 1;
    bool _centerRows = false;
};

} // namespace encore
