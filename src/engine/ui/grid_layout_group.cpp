/*
 * Reports the space a grid of equal cells needs, then sizes and places the children in it.
 * CalculateLayoutInput turns the child count and the constraint into cell counts and totals for
 * one axis. SetLayout gives the children their size in the horizontal pass and positions them on
 * both axes in the vertical one, so the horizontal pass has to come first.
 */
#include "engine/ui/grid_layout_group.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/ui/rect_transform.h"

namespace engine::ui {
namespace {

// Rounds up: 7 children in 3 columns take (7 + 2) / 3 = 3 rows.
int CeilDiv(int a, int b) { return b <= 0 ? a : (a + b - 1) / b; }

// How many cells fit along an axis of `length`.
int CellsThatFit(float length, float pad, float cell, float gap) {
  if (cell + gap <= 0) return INT_MAX;
  // The last cell has no gap after it, so one gap is added to the length: 320 with cells of 100
  // and gaps of 10 gives 330 / 110 = 3. The 0.001 keeps rounding from losing a cell that fits
  // exactly.
  return std::max(1, static_cast<int>(std::floor((length - pad + gap + 0.001f) / (cell + gap))));
}

}  // namespace

void GridLayoutGroup::CalculateLayoutInput(int axis) {
  int n = static_cast<int>(RectChildren().size());
  int count = std::max(1, constraintCount);
  int minCells, preferredCells;
  if (axis == 0) {
    if (constraint == Constraint::FixedColumnCount) {
      minCells = preferredCells = count;
    } else if (constraint == Constraint::FixedRowCount) {
      minCells = preferredCells = CeilDiv(n, count);
    } else {
      minCells = 1;
      preferredCells = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    }
    float pad = padding.horizontal();
    SetTotals(0, pad + (cellSize.x + spacing.x) * minCells - spacing.x,
              pad + (cellSize.x + spacing.x) * preferredCells - spacing.x, 0);
    return;
  }
  if (constraint == Constraint::FixedColumnCount) {
    minCells = CeilDiv(n, count);
  } else if (constraint == Constraint::FixedRowCount) {
    minCells = count;
  } else {
    // Flexible rows depend on the actual width, which must be settled before this pass.
    int columns = CellsThatFit(rectTransform().size().x, padding.horizontal(), cellSize.x, spacing.x);
    minCells = CeilDiv(n, columns);
  }
  float height = padding.vertical() + (cellSize.y + spacing.y) * minCells - spacing.y;
  SetTotals(1, height, height, 0);
}

void GridLayoutGroup::SetLayout(int axis) {
  auto children = RectChildren();
  if (axis == 0) {
    // Sizes first, so that children laid out inside cells see them.
    for (RectTransform* child : children) {
      child->SetAnchors(Vec2(0, 1), Vec2(0, 1));
      child->SetSizeDelta(cellSize);
    }
    return;
  }
  int n = static_cast<int>(children.size());
  Vec2 size = rectTransform().size();
  int count = std::max(1, constraintCount);
  int cellsX = 1, cellsY = 1;
  if (constraint == Constraint::FixedColumnCount) {
    cellsX = count;
    if (n > cellsX) cellsY = CeilDiv(n, cellsX);
  } else if (constraint == Constraint::FixedRowCount) {
    cellsY = count;
    if (n > cellsY) cellsX = CeilDiv(n, cellsY);
  } else {
    cellsX = CellsThatFit(size.x, padding.horizontal(), cellSize.x, spacing.x);
    cellsY = CellsThatFit(size.y, padding.vertical(), cellSize.y, spacing.y);
  }
  // Relies on the order of Corner: an odd value is a right corner, and 2 or more is a lower one.
  int cornerX = static_cast<int>(startCorner) % 2;
  int cornerY = static_cast<int>(startCorner) / 2;
  int perMainAxis, actualX, actualY;
  if (startAxis == Axis::Horizontal) {
    perMainAxis = cellsX;
    // The block that gets aligned covers only the cells in use: 4 children where 6 columns fit
    // make it 4 wide, while perMainAxis stays 6 for wrapping.
    actualX = std::clamp(cellsX, 1, std::max(1, n));
    actualY = std::clamp(cellsY, 1, std::max(1, CeilDiv(n, perMainAxis)));
  } else {
    perMainAxis = cellsY;
    actualY = std::clamp(cellsY, 1, std::max(1, n));
    actualX = std::clamp(cellsX, 1, std::max(1, CeilDiv(n, perMainAxis)));
  }
  Vec2 required(actualX * cellSize.x + (actualX - 1) * spacing.x, actualY * cellSize.y + (actualY - 1) * spacing.y);
  Vec2 start(GetStartOffset(0, required.x), GetStartOffset(1, required.y));
  for (int i = 0; i < n; ++i) {
    // With 3 cells per row, child 5 lands at x = 2, y = 1; starting from a right corner mirrors x
    // to 3 - 1 - 2 = 0.
    int x = startAxis == Axis::Horizontal ? i % perMainAxis : i / perMainAxis;
    int y = startAxis == Axis::Horizontal ? i / perMainAxis : i % perMainAxis;
    if (cornerX == 1) x = actualX - 1 - x;
    if (cornerY == 1) y = actualY - 1 - y;
    SetChildAlongAxis(*children[static_cast<std::size_t>(i)], 0, start.x + (cellSize.x + spacing.x) * x, cellSize.x);
    SetChildAlongAxis(*children[static_cast<std::size_t>(i)], 1, start.y + (cellSize.y + spacing.y) * y, cellSize.y);
  }
}

}  // namespace engine::ui
