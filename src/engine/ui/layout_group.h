#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math_types.h"
#include "engine/ui/text_anchor.h"

namespace engine::ui {

class RectTransform;

/// Space kept free inside a rectangle's edges, in canvas units.
struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
  float horizontal() const { return left + right; }
  float vertical() const { return top + bottom; }
};

/// Places and sizes the active children of its object (those without an
/// ignoring LayoutElement). The UI system runs every layout once per frame
/// before the events and again before drawing, widths first, then heights;
/// children are positioned from the top-left corner.
class LayoutGroup : public Behaviour {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  /// Works out the totals along `axis` (children already done).
  virtual void CalculateLayoutInput(int axis) = 0;
  /// Places the children along `axis`.
  virtual void SetLayout(int axis) = 0;

  float totalMinSize(int axis) const { return totalMin_[axis]; }
  float totalPreferredSize(int axis) const { return totalPreferred_[axis]; }
  float totalFlexibleSize(int axis) const { return totalFlexible_[axis]; }

 protected:
  std::vector<RectTransform*> RectChildren() const;
  RectTransform& rectTransform() const;
  void SetTotals(int axis, float min, float preferred, float flexible);
  /// Where content of `requiredSpace` (padding not included) starts along
  /// `axis`, measured from the left or top edge.
  float GetStartOffset(int axis, float requiredSpace) const;
  /// Places `child` at `pos` from the left (axis 0) or top (axis 1) edge,
  /// with `size` when it is not negative.
  static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size = -1);

 private:
  Vec2 totalMin_{0}, totalPreferred_{0}, totalFlexible_{0};
};

/// A row or a column of children.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  /// Children take part of any space left over.
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;
  /// The group sets the children's sizes (else only their positions).
  bool childControlWidth = true;
  bool childControlHeight = true;

  void CalculateLayoutInput(int axis) override;
  void SetLayout(int axis) override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

 private:
  void ChildSizes(const RectTransform& child, int axis, float& min, float& preferred, float& flexible) const;
  bool vertical_;
};

/// Children side by side, left to right.
class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

/// Children one under the other, top to bottom.
class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

}  // namespace engine::ui
