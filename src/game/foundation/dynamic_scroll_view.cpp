/*
 * Keeps a scroll bar and a scroll view in step, and sizes the content from the number of active
 * grid children.
 */
#include "game/foundation/dynamic_scroll_view.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/scrollbar.h"

namespace game {

void DynamicScrollView::Update() {
  // Set without notifying, because a notification bound to `SliderChange` would write the value
  // straight back to the view.
  if (scrRect && scrollBar) scrollBar->SetValueWithoutNotify(scrRect->verticalNormalizedPosition());
}

void DynamicScrollView::SliderChange() {
  if (scrRect && scrollBar) scrRect->SetVerticalNormalizedPosition(scrollBar->value());
}

void DynamicScrollView::SetContentHeight() {
  if (!gridLayout || !scrollContent) return;
  int active = 0;
  for (engine::Transform* child : gridLayout->gameObject().transform().children()) {
    if (child->gameObject().activeSelf()) ++active;
  }
  engine::Vec2 cell = gridLayout->cellSize;
  engine::Vec2 spacing = gridLayout->spacing;
  // Spacing counts as overlap whatever its sign: cells 100 wide with spacing -10 step by 90, so a
  // content width of 300 gives floor(200 / 90) + 1 = 3 columns.
  float step = cell.x - std::abs(spacing.x);
  // A grid narrower than two cells (or a degenerate step) holds one column.
  int columns = step > 0 ? static_cast<int>(std::floor((scrollContent->size().x - cell.x) / step)) + 1 : 1;
  if (columns < 1) columns = 1;
  float rows = std::floor(static_cast<float>(active) / static_cast<float>(columns));
  scrollContent->SetOffsetMin(
      engine::Vec2(scrollContent->offsetMin().x, -(rows - 1) * (cell.y - std::abs(spacing.y))));
}

}  // namespace game
