/*
 * Lines children up in a row or column and sizes them from their minimum, preferred and flexible
 * sizes. For each axis CalculateLayoutInput must run before SetLayout, because it stores the
 * totals from which SetLayout shares out the space. ChildSizes feeds both passes, so they agree on
 * what a child asks for. SetChildAlongAxis then turns distances from the left or top edge into
 * anchors, sizes and positions.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/layout_utility.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

RectTransform& LayoutGroup::rectTransform() const { return *gameObject().GetComponent<RectTransform>(); }

// Gathered afresh on each call in the order of the Transform's children, which is thus their order
// in the row or column.
std::vector<RectTransform*> LayoutGroup::RectChildren() const {
  std::vector<RectTransform*> out;
  for (Transform* t : transform().children()) {
    if (!t->gameObject().activeInHierarchy()) continue;
    auto* rt = t->gameObject().GetComponent<RectTransform>();
    if (rt && !LayoutUtility::IgnoresLayout(*rt)) out.push_back(rt);
  }
  return out;
}

void LayoutGroup::SetTotals(int axis, float min, float preferred, float flexible) {
  totalMin_[axis] = min;
  totalPreferred_[axis] = preferred;
  totalFlexible_[axis] = flexible;
}

// Padding is added here, so callers pass the content alone. With 200 units, padding 10 on both
// sides, content 100 and an alignment fraction of 0.5, the start is 10 + 80 * 0.5 = 50.
float LayoutGroup::GetStartOffset(int axis, float requiredSpace) const {
  float withPadding = requiredSpace + (axis == 0 ? padding.horizontal() : padding.vertical());
  float surplus = rectTransform().size()[axis] - withPadding;
  return (axis == 0 ? padding.left : padding.top) + surplus * AnchorFraction(childAlignment, axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
  Vec2 anchorMin = child.anchorMin(), anchorMax = child.anchorMax();
  // Along x children hang from the left edge, along y from the top.
  float edge = axis == 0 ? 0.0f : 1.0f;
  // With both anchors on one edge the parent's size drops out, so sizeDelta is the child's size on
  // this axis.
  anchorMin[axis] = anchorMax[axis] = edge;
  Vec2 sizeDelta = child.sizeDelta();
  if (size >= 0) sizeDelta[axis] = size;
  Vec2 position = child.anchoredPosition();
  float pivot = child.pivot()[axis];
  // The position is the pivot's, and y grows upward, so distances from the top are negated. For
  // pos 10, size 40 and pivot 0.25, x becomes 20 and y becomes -40.
  position[axis] = axis == 0 ? pos + sizeDelta[axis] * pivot : -pos - sizeDelta[axis] * (1 - pivot);
  // Each setter runs Apply, so unchanged values are skipped.
  if (child.anchorMin() != anchorMin || child.anchorMax() != anchorMax) child.SetAnchors(anchorMin, anchorMax);
  if (child.sizeDelta() != sizeDelta) child.SetSizeDelta(sizeDelta);
  if (child.anchoredPosition() != position) child.SetAnchoredPosition(position);
}

void HorizontalOrVerticalLayoutGroup::ChildSizes(const RectTransform& child, int axis, float& min, float& preferred,
                                                 float& flexible) const {
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  if (control) {
    min = LayoutUtility::GetMinSize(child, axis);
    preferred = LayoutUtility::GetPreferredSize(child, axis);
    flexible = LayoutUtility::GetFlexibleSize(child, axis);
  } else {
    min = preferred = child.sizeDelta()[axis];
    flexible = 0;
  }
  // Forced expansion gives at least one share; a larger flexible size on the child still counts.
  if (expand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalculateLayoutInput(int axis) {
  float pad = axis == 0 ? padding.horizontal() : padding.vertical();
  bool across = vertical_ != (axis == 1);  // the axis the children do not line up along
  float totalMin = pad, totalPreferred = pad, totalFlexible = 0;
  auto children = RectChildren();
  for (RectTransform* child : children) {
    float min, preferred, flexible;
    ChildSizes(*child, axis, min, preferred, flexible);
    if (across) {
      totalMin = std::max(totalMin, min + pad);
      totalPreferred = std::max(totalPreferred, preferred + pad);
      totalFlexible = std::max(totalFlexible, flexible);
    } else {
      totalMin += min + spacing;
      totalPreferred += preferred + spacing;
      totalFlexible += flexible;
    }
  }
  if (!across && !children.empty()) {
    // The loop added a gap per child, one too many: two children of 50 with spacing 5 and padding
    // 20 make 20 + 55 + 55 - 5 = 125.
    totalMin -= spacing;
    totalPreferred -= spacing;
  }
  // Keeps preferred from falling below the minimum, so the range SetLayout interpolates over is
  // never negative.
  SetTotals(axis, totalMin, std::max(totalMin, totalPreferred), totalFlexible);
}

void HorizontalOrVerticalLayoutGroup::SetLayout(int axis) {
  float size = rectTransform().size()[axis];
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  bool across = vertical_ != (axis == 1);
  float alignment = AnchorFraction(childAlignment, axis);
  auto children = RectChildren();
  if (across) {
    float inner = size - (axis == 0 ? padding.horizontal() : padding.vertical());
    for (RectTransform* child : children) {
      float min, preferred, flexible;
      ChildSizes(*child, axis, min, preferred, flexible);
      // A flexible child fills the inner space, another stops at its preferred size: with inner
      // 80, minimum 20 and preferred 50 they get 80 and 50. The nested max keeps the upper bound
      // from falling below the lower, which std::clamp requires.
      float required = std::clamp(inner, min, std::max(min, flexible > 0 ? size : preferred));
      float start = GetStartOffset(axis, required);
      if (control) {
        SetChildAlongAxis(*child, axis, start, required);
      } else {
        // The child keeps its own size and is aligned inside the slot it would have filled.
        SetChildAlongAxis(*child, axis, start + (required - child->sizeDelta()[axis]) * alignment);
      }
    }
    return;
  }
  float pos = axis == 0 ? padding.left : padding.top;
  float flexibleMultiplier = 0;
  float surplus = size - totalPreferredSize(axis);
  if (surplus > 0) {
    if (totalFlexibleSize(axis) == 0) {
      // No child takes the surplus, so the whole run shifts by the alignment. The total already
      // includes the padding, which GetStartOffset adds again, hence the subtraction.
      pos = GetStartOffset(axis, totalPreferredSize(axis) - (axis == 0 ? padding.horizontal() : padding.vertical()));
    } else {
      // For shares of 1 and 2, a surplus of 60 gives a multiplier of 20, so the children gain 20
      // and 40.
      flexibleMultiplier = surplus / totalFlexibleSize(axis);
    }
  }
  float minMaxLerp = 0;
  // Between the two totals the children grow together: totals 100 and 200 with size 150 give 0.5.
  // Equal totals would divide by zero. Below the minimum the factor stays 0 and the children run
  // past the edge.
  if (totalMinSize(axis) != totalPreferredSize(axis)) {
    minMaxLerp = std::clamp((size - totalMinSize(axis)) / (totalPreferredSize(axis) - totalMinSize(axis)), 0.0f, 1.0f);
  }
  for (RectTransform* child : children) {
    float min, preferred, flexible;
    ChildSizes(*child, axis, min, preferred, flexible);
    float childSize = min + (preferred - min) * minMaxLerp + flexible * flexibleMultiplier;
    if (control) {
      SetChildAlongAxis(*child, axis, pos, childSize);
    } else {
      SetChildAlongAxis(*child, axis, pos + (childSize - child->sizeDelta()[axis]) * alignment);
    }
    pos += childSize + spacing;
  }
}

}  // namespace engine::ui
