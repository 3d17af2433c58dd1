/*
 * Places registered groups for the window's shape, working again only when the size differs from
 * the one last applied. Add forgets that size so a new group is placed at once; Update repeats the
 * cheap check.
 */
#include "game/lab/lab_layout.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace game {
namespace {

const engine::Vec2 kLandscapeDesign(1920, 1080);
const engine::Vec2 kPortraitDesign(1080, 1920);

}  // namespace

void LabLayout::Add(engine::ui::RectTransform& rect, engine::Vec2 portrait, float portraitScale) {
  // Reads the rect before Apply moves it, so it must still stand at its landscape place, unscaled
  // by a layout.
  spots_.push_back({&rect, rect.anchoredPosition(), rect.transform().localScale().x, portrait, portraitScale});
  appliedFor_ = engine::Vec2(-1, -1);
  Apply();
}

float LabLayout::FitScale(engine::Vec2 window) {
  const engine::Vec2 design = window.y > window.x ? kPortraitDesign : kLandscapeDesign;
  if (window.x <= 0 || window.y <= 0) return 1;
  // The 1 keeps large windows from enlarging the design; 1440 x 1080 gives min(1, 0.75, 1) = 0.75.
  return std::min({1.0f, window.x / design.x, window.y / design.y});
}

void LabLayout::Update() { Apply(); }

void LabLayout::Apply() {
  auto* window = engine::ui::RectTransform::Of(gameObject());
  if (!window) return;
  const engine::Vec2 size = window->size();
  if (size == appliedFor_) return;
  appliedFor_ = size;
  const bool upright = size.y > size.x;
  const float fit = FitScale(size);
  for (const Spot& spot : spots_) {
    if (!spot.rect) continue;
    const float scale = fit * (upright ? spot.portraitScale : spot.landscapeScale);
    spot.rect->SetAnchoredPosition((upright ? spot.portrait : spot.landscape) * fit);
    spot.rect->transform().SetLocalScale(engine::Vec3(scale, scale, 1));
  }
}

}  // namespace game
