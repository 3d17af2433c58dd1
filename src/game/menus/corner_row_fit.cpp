/*
 * Shrinks a corner row when it and its sibling rows together need more width than their parent
 * has. Fit measures the active siblings that carry this component, itself included, and ScaleFor
 * turns the widths into one factor. The rows share no state: they agree because they measure the
 * same siblings against the same parent.
 */
#include "game/menus/corner_row_fit.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"

namespace game {
namespace {

// What the row's laid-out children take across, spacing included.
float ContentWidth(engine::GameObject& row) {
  float width = 0;
  int shown = 0;
  for (engine::Transform* child : row.transform().children()) {
    if (!child->gameObject().activeSelf()) continue;
    if (auto* rect = engine::ui::RectTransform::Of(child->gameObject())) {
      // The row's own scale is left out, so a shrunken row doesn't measure narrower on the next
      // frame and grow back.
      width += rect->size().x * child->localScale().x;
      ++shown;
    }
  }
  if (auto* layout = row.GetComponent<engine::ui::HorizontalLayoutGroup>(); layout && shown > 1) {
    width += layout->spacing * static_cast<float>(shown - 1);
  }
  return width;
}

}  // namespace

float CornerRowFit::ScaleFor(const std::vector<float>& rowWidths, float parentWidth) {
  // Two rows have three gaps, 120 units. Widths of 500 and 600 then need 1220, and a parent 1000
  // wide gives a scale of about 0.82.
  float needed = kGap * static_cast<float>(rowWidths.size() + 1);
  for (float width : rowWidths) needed += width;
  if (needed <= 0) return 1;
  return std::clamp(parentWidth / needed, 0.1f, 1.0f);
}

void CornerRowFit::Fit() {
  engine::Transform* parent = transform().parent();
  auto* parentRect = parent ? engine::ui::RectTransform::Of(parent->gameObject()) : nullptr;
  if (!parentRect) return;
  std::vector<float> widths;
  for (engine::Transform* sibling : parent->children()) {
    if (sibling->gameObject().activeSelf() && sibling->gameObject().GetComponent<CornerRowFit>()) {
      widths.push_back(ContentWidth(sibling->gameObject()));
    }
  }
  const float scale = ScaleFor(widths, parentRect->size().x);
  if (transform().localScale() != engine::Vec3(scale, scale, 1)) transform().SetLocalScale(engine::Vec3(scale, scale, 1));
}

}  // namespace game
