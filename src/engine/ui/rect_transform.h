#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math_types.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace engine::ui {

/// The rectangle of a UI object, kept beside its Transform. The rectangle is
/// worked out from the parent's rectangle (anchors as fractions of it), the
/// pivot, the anchored position and the size delta; every change sets the
/// Transform's local x and y at once (z is the object's local z, left alone).
/// Units are canvas units: reference pixels under a scaling canvas.
class RectTransform : public Component {
 public:
  /// Creates an active UI object (a game object with a RectTransform) under
  /// `parent`, stretched over nothing: anchors and pivot at the centre, size
  /// 100 x 100.
  static RectTransform* Create(std::string name, RectTransform* parent = nullptr);
  /// The RectTransform of `object`, or null.
  static RectTransform* Of(const GameObject& object);

  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  Vec2 pivot() const { return pivot_; }
  /// The pivot's offset from the reference point the anchors give.
  Vec2 anchoredPosition() const { return anchoredPosition_; }
  /// The size minus the size the anchors span.
  Vec2 sizeDelta() const { return sizeDelta_; }
  void SetAnchorMin(Vec2 v);
  void SetAnchorMax(Vec2 v);
  void SetAnchors(Vec2 min, Vec2 max);
  void SetPivot(Vec2 v);
  void SetAnchoredPosition(Vec2 v);
  void SetSizeDelta(Vec2 v);
  /// The lower-left corner's offset from the lower-left anchor, and the
  /// upper-right corner's from the upper-right anchor.
  Vec2 offsetMin() const;
  Vec2 offsetMax() const;
  void SetOffsetMin(Vec2 v);
  void SetOffsetMax(Vec2 v);
  /// Stretches over the whole parent with the given insets (left, bottom,
  /// right, top as positive numbers).
  void StretchToParent(float left = 0, float bottom = 0, float right = 0, float top = 0);
  /// Sets the size along one axis (0 x, 1 y) keeping the anchors.
  void SetSizeWithCurrentAnchors(int axis, float size);

  /// The object's local z (its Transform's local z).
  float localZ() const;
  void SetLocalZ(float z);

  /// The rectangle in this object's local space: its lower-left corner is
  /// at -pivot x size.
  Rect rect() const;
  Vec2 size() const;
  /// The parent's RectTransform, or null at a root.
  RectTransform* parentRect() const;
  /// The four corners in world space (canvas pixels for a screen canvas),
  /// lower-left, upper-left, upper-right, lower-right.
  void GetWorldCorners(Vec3 out[4]) const;
  /// Whether a world (screen) point lies in the rectangle.
  bool ContainsWorldPoint(Vec2 point) const;
  /// The rectangle's world-space bounding box.
  Rect worldRect() const;

  /// Sets the Transform's local x and y from the parent's current rectangle.
  /// Called by every setter, and by the UI system each frame so that a
  /// change of the parent (a resized window) reaches the children.
  void Apply();

 private:
  Vec2 anchorMin_{0.5f};
  Vec2 anchorMax_{0.5f};
  Vec2 pivot_{0.5f};
  Vec2 anchoredPosition_{0};
  Vec2 sizeDelta_{100};
};

}  // namespace engine::ui
