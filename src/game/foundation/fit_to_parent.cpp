/*
 * Derives one even scale from the sizes of the rectangle and its parent and applies it to the
 * transform.
 */
#include "game/foundation/fit_to_parent.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace game {

float FitToParent::ScaleFor(engine::Vec2 design, engine::Vec2 parent, engine::Vec2 margin, float maxScale) {
  if (design.x <= 0 || design.y <= 0) return maxScale;
  // The floor of 1 keeps the scale positive when the margins use up the parent. A 400 by 200
  // design in a 300 by 300 parent with margin 10 has room 280 by 280, so the width decides: 0.7.
  const engine::Vec2 room = glm::max(parent - margin * 2.0f, engine::Vec2(1));
  return std::min({maxScale, room.x / design.x, room.y / design.y});
}

void FitToParent::Fit() {
  auto* rect = engine::ui::RectTransform::Of(gameObject());
  engine::ui::RectTransform* parent = rect ? rect->parentRect() : nullptr;
  if (!parent) return;
  const float scale = ScaleFor(rect->size(), parent->size(), margin, maxScale);
  if (transform().localScale() != engine::Vec3(scale, scale, 1)) transform().SetLocalScale(engine::Vec3(scale, scale, 1));
}

}  // namespace game
