/*
 * Turns anchors, pivot, anchored position and size delta into a rectangle and a Transform
 * position. Setters store their values and then call Apply, which writes the local position. Sizes
 * are not stored but worked out up the chain of parents on each call, so they follow a parent's
 * change at once. Positions do not: a child needs its own Apply after its parent changes.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"

namespace engine::ui {

RectTransform* RectTransform::Create(std::string name, RectTransform* parent) {
  GameObject* object = GameObject::Create(std::move(name), parent ? &parent->transform() : nullptr);
  if (parent) object->SetLayer(parent->gameObject().layer());
  auto* rt = object->AddComponent<RectTransform>();
  // Places the object from the default anchors right away, as no setter has run yet.
  rt->Apply();
  return rt;
}

RectTransform* RectTransform::Of(const GameObject& object) { return object.GetComponent<RectTransform>(); }

void RectTransform::SetAnchorMin(Vec2 v) {
  anchorMin_ = v;
  Apply();
}
void RectTransform::SetAnchorMax(Vec2 v) {
  anchorMax_ = v;
  Apply();
}
void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
  anchorMin_ = min;
  anchorMax_ = max;
  Apply();
}
void RectTransform::SetPivot(Vec2 v) {
  pivot_ = v;
  Apply();
}
void RectTransform::SetAnchoredPosition(Vec2 v) {
  anchoredPosition_ = v;
  Apply();
}
void RectTransform::SetSizeDelta(Vec2 v) {
  sizeDelta_ = v;
  Apply();
}

Vec2 RectTransform::offsetMin() const { return anchoredPosition_ - sizeDelta_ * pivot_; }
Vec2 RectTransform::offsetMax() const { return anchoredPosition_ + sizeDelta_ * (Vec2(1) - pivot_); }

// Moves the lower-left corner while the upper-right stays put. With pivot 0.5 and a change of 10,
// the size shrinks by 10 and the position moves by 5, which leaves offsetMax as it was.
void RectTransform::SetOffsetMin(Vec2 v) {
  Vec2 change = v - offsetMin();
  sizeDelta_ -= change;
  anchoredPosition_ += change * (Vec2(1) - pivot_);
  Apply();
}

// The mirror case: the position moves by the pivot's share of the growth, so offsetMin stays put.
void RectTransform::SetOffsetMax(Vec2 v) {
  Vec2 change = v - offsetMax();
  sizeDelta_ += change;
  anchoredPosition_ += change * pivot_;
  Apply();
}

void RectTransform::StretchToParent(float left, float bottom, float right, float top) {
  anchorMin_ = Vec2(0);
  anchorMax_ = Vec2(1);
  // The anchors span the whole parent, so the insets come off as a negative delta: 10 and 20 in a
  // parent 200 wide give -30, a width of 170.
  sizeDelta_ = Vec2(-(left + right), -(bottom + top));
  // offsetMin is (left, bottom): anchoredPosition - sizeDelta * pivot.
  anchoredPosition_ = Vec2(left, bottom) + sizeDelta_ * pivot_;
  Apply();
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  RectTransform* parent = parentRect();
  float parentSize = parent ? parent->size()[axis] : 0;
  // Takes off what the anchors already span: for size 150 in a parent of 200 with anchors 0 and 1,
  // the delta is -50. Without a parent the delta is the size itself.
  sizeDelta_[axis] = size - parentSize * (anchorMax_[axis] - anchorMin_[axis]);
  Apply();
}

float RectTransform::localZ() const { return transform().localPosition().z; }

void RectTransform::SetLocalZ(float z) {
  Vec3 p = transform().localPosition();
  transform().SetLocalPosition(Vec3(p.x, p.y, z));
}

RectTransform* RectTransform::parentRect() const {
  Transform* parent = transform().parent();
  return parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
}

Vec2 RectTransform::size() const {
  RectTransform* parent = parentRect();
  Vec2 parentSize = parent ? parent->size() : Vec2(0);
  return parentSize * (anchorMax_ - anchorMin_) + sizeDelta_;
}

Rect RectTransform::rect() const {
  Vec2 s = size();
  return Rect{-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

void RectTransform::Apply() {
  Vec3 local = transform().localPosition();
  Vec2 position = anchoredPosition_;
  if (RectTransform* parent = parentRect()) {
    Rect p = parent->rect();
    // The reference point sits between the anchors, at the pivot's fraction.
    Vec2 anchorPoint = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    // Local positions are measured from the parent's pivot, so the parent's lower-left corner is
    // added. In a parent 200 wide with pivot 0.5, anchors at 0 and an anchored position of 30 give
    // -100 + 0 + 30 = -70.
    position += Vec2(p.x, p.y) + Vec2(p.width, p.height) * anchorPoint;
  }
  // Writes only on a real change, since Apply also runs every frame.
  if (local.x != position.x || local.y != position.y) transform().SetLocalPosition(Vec3(position, local.z));
}

void RectTransform::GetWorldCorners(Vec3 out[4]) const {
  Rect r = rect();
  const Transform& t = transform();
  out[0] = t.TransformPoint(Vec3(r.xMin(), r.yMin(), 0));
  out[1] = t.TransformPoint(Vec3(r.xMin(), r.yMax(), 0));
  out[2] = t.TransformPoint(Vec3(r.xMax(), r.yMax(), 0));
  out[3] = t.TransformPoint(Vec3(r.xMax(), r.yMin(), 0));
}

bool RectTransform::ContainsWorldPoint(Vec2 point) const {
  const Transform& t = transform();
  // The point takes the object's own world z, so an unrotated object tests it in its own plane.
  Vec3 local = t.InverseTransformPoint(Vec3(point, t.position().z));
  return rect().Contains(Vec2(local));
}

Rect RectTransform::worldRect() const {
  Vec3 c[4];
  GetWorldCorners(c);
  // Rotation can put any corner at an extreme, so all four are compared.
  float x0 = std::min({c[0].x, c[1].x, c[2].x, c[3].x}), x1 = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
  float y0 = std::min({c[0].y, c[1].y, c[2].y, c[3].y}), y1 = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
  return Rect{x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine::ui
