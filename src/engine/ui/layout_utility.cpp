/*
 * Answers what size an object asks for, merging its layout elements, groups and graphics. Group
 * values are the totals stored by CalculateLayoutInput, so they are only as fresh as the last run
 * of it for that axis.
 */
#include "engine/ui/layout_utility.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {
namespace {

enum class Kind { Min, Preferred, Flexible };

float Get(const RectTransform& rect, int axis, Kind kind) {
  const GameObject& go = rect.gameObject();
  for (LayoutElement* e : go.GetComponents<LayoutElement>()) {
    if (!e->enabled()) continue;
    float v = kind == Kind::Min         ? (axis == 0 ? e->minWidth : e->minHeight)
              : kind == Kind::Preferred ? (axis == 0 ? e->preferredWidth : e->preferredHeight)
                                        : (axis == 0 ? e->flexibleWidth : e->flexibleHeight);
    // The first enabled element with a value wins outright, even over a larger wish of a group or
    // graphic. Zero counts as set, so it can force a size to nothing.
    if (v >= 0) return v;
  }
  float value = 0;
  for (LayoutGroup* g : go.GetComponents<LayoutGroup>()) {
    if (!g->enabled()) continue;
    value = std::max(value, kind == Kind::Min         ? g->totalMinSize(axis)
                            : kind == Kind::Preferred ? g->totalPreferredSize(axis)
                                                      : g->totalFlexibleSize(axis));
  }
  // Graphics add only to the preferred size, so a lone graphic has minimum and flexible sizes of
  // 0. A negative answer drops out, as value starts at 0.
  if (kind == Kind::Preferred) {
    for (Graphic* g : go.GetComponents<Graphic>()) {
      if (g->enabled()) value = std::max(value, g->preferredSize()[axis]);
    }
  }
  return value;
}

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) { return Get(rect, axis, Kind::Min); }

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
  // A minimum of 80 with a preferred size of 50 gives 80, so preferred never lies below minimum.
  return std::max(Get(rect, axis, Kind::Min), Get(rect, axis, Kind::Preferred));
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) { return Get(rect, axis, Kind::Flexible); }

bool LayoutUtility::IgnoresLayout(const RectTransform& rect) {
  for (LayoutElement* e : rect.gameObject().GetComponents<LayoutElement>()) {
    if (e->enabled() && e->ignoreLayout) return true;
  }
  return false;
}

}  // namespace engine::ui
