/*
 * Each run picks a place from the parent's current size and writes only the rectangle values that
 * differ from it.
 */
#include "game/menus/aspect_switch.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace game {

void AspectSwitch::Apply() {
  auto* rect = engine::ui::RectTransform::Of(gameObject());
  engine::ui::RectTransform* parent = rect ? rect->parentRect() : nullptr;
  if (!parent) return;
  const engine::Vec2 size = parent->size();
  // A square parent, say 800 by 800, takes the landscape place, because only a strictly greater
  // height selects portrait.
  const Place& place = size.y > size.x ? portrait : landscape;
  if (rect->anchorMin() != place.anchor || rect->anchorMax() != place.anchor) rect->SetAnchors(place.anchor, place.anchor);
  if (rect->pivot() != place.anchor) rect->SetPivot(place.anchor);
  if (rect->anchoredPosition() != place.position) rect->SetAnchoredPosition(place.position);
  if (place.size != engine::Vec2(0) && rect->sizeDelta() != place.size) rect->SetSizeDelta(place.size);
}

}  // namespace game
