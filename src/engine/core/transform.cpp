/*
 * Stores position, rotation and scale relative to a parent and works out the world values on
 * demand. The setters write local values and call MarkDirty, which flags the cached matrix of the
 * whole subtree and tells the observers; localToWorldMatrix rebuilds the cache at the next read,
 * parents first. World setters convert into the parent's space and then use the local setters.
 * SetParent and SetSiblingIndex relink by calling DetachFromParent and then AttachTo.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/object_registry.h"

namespace engine {
namespace {

Quat FromEulerDegrees(Vec3 degrees) { return Quat(glm::radians(degrees)); }

Vec3 ToEulerDegrees(Quat q) {
  Vec3 e = glm::degrees(glm::eulerAngles(q));
  // Report angles in [0, 360) as the editor would show them.
  for (int i = 0; i < 3; ++i) {
    e[i] = std::fmod(e[i], 360.0f);
    if (e[i] < 0) e[i] += 360.0f;
    // Rounding noise just below zero would read as almost a full turn: -0.0002 becomes 359.9998
    // and is reported as 0.
    if (e[i] > 359.9995f) e[i] = 0;
  }
  return e;
}

}  // namespace

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // A cycle in the parent links would make root(), rotation() and MarkDirty() run without end.
  if (parent && (parent == this || parent->IsChildOf(this))) {
    Log::Error("SetParent: '", parent->gameObject().name(), "' is a descendant of '", owner_.name(), "'");
    return;
  }
  // Only a move that keeps the world pose needs it: a template's root put
  // under the level keeps its local pose, and a build does that thousands
  // of times.
  Vec3 worldPos(0);
  Quat worldRot(1, 0, 0, 0);
  Vec3 worldScale(1);
  if (worldPositionStays) {
    // Read before the detach, since all three are worked out through parent_.
    worldPos = position();
    worldRot = rotation();
    worldScale = lossyScale();
  }
  Scene* oldScene = owner_.scene();

  DetachFromParent();
  AttachTo(parent, parent ? parent->childCount() : 0);
  // Only a root holds a scene pointer. An object that becomes a root takes over the scene it was
  // in before the move.
  owner_.scene_ = parent ? nullptr : oldScene;

  if (worldPositionStays) {
    if (parent) {
      Vec3 parentScale = parent->lossyScale();
      // Each line solves parent * local = world for the local value. World scale 6 under parent
      // scale 2 gives 3; an axis on which the parent's scale is 0 gets 0 instead of a division by
      // zero.
      localPosition_ = parent->InverseTransformPoint(worldPos);
      localRotation_ = glm::inverse(parent->rotation()) * worldRot;
      localScale_ = Vec3(parentScale.x != 0 ? worldScale.x / parentScale.x : 0,
                         parentScale.y != 0 ? worldScale.y / parentScale.y : 0,
                         parentScale.z != 0 ? worldScale.z / parentScale.z : 0);
    } else {
      localPosition_ = worldPos;
      localRotation_ = worldRot;
      localScale_ = worldScale;
    }
  }
  // The fields were written directly, so one call covers all three. It is needed without
  // worldPositionStays too, because the same local pose now lies under another parent.
  MarkDirty();
  Engine::Instance().objects().OnParentChanged(owner_);
}

// Touches only the links; whoever changes the pose by it must call MarkDirty.
void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
}

void Transform::AttachTo(Transform* parent, int index) {
  parent_ = parent;
  if (parent) {
    // The limit is the count without this transform, which the callers have already detached.
    index = std::clamp(index, 0, parent->childCount());
    // An item's parts are a few children: one allocation, not three.
    if (parent->children_.empty()) parent->children_.reserve(4);
    parent->children_.insert(parent->children_.begin() + index, this);
  }
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

// Walks down one name per step: "a/b" takes the first child named "a", then its first child named
// "b". It does not go back to try a second "a". An empty path gives this transform, and a trailing
// slash changes nothing.
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    std::size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* child : current->children_) {
      if (child->owner_.name() == part) {
        next = child;
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<Transform*>(current);
}

// The walk starts at this transform, so it counts as a child of itself; SetParent relies on that.
bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == ancestor) return true;
  }
  return false;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) {
    return 0;
  }
  auto& siblings = parent_->children_;
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  Transform* parent = parent_;
  DetachFromParent();
  AttachTo(parent, index);
}

void Transform::SetAsLastSibling() {
  // With three siblings this passes 3; after the detach two are left and AttachTo clamps the index
  // to 2.
  if (parent_) SetSiblingIndex(parent_->childCount());
}

void Transform::SetLocalPosition(Vec3 p) {
  localPosition_ = p;
  MarkDirty();
}

void Transform::SetLocalRotation(Quat q) {
  localRotation_ = q;
  MarkDirty();
}

Vec3 Transform::localEulerAngles() const { return ToEulerDegrees(localRotation_); }
void Transform::SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(FromEulerDegrees(degrees)); }

void Transform::SetLocalScale(Vec3 s) {
  localScale_ = s;
  MarkDirty();
}

// The fourth column of the matrix is the translation.
Vec3 Transform::position() const { return Vec3(localToWorldMatrix()[3]); }

void Transform::SetPosition(Vec3 p) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

// Multiplies up the chain of parents on every call, without the cached matrix, so scale cannot
// distort the result.
Quat Transform::rotation() const {
  return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quat q) {
  SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

Vec3 Transform::eulerAngles() const { return ToEulerDegrees(rotation()); }
void Transform::SetEulerAngles(Vec3 degrees) { SetRotation(FromEulerDegrees(degrees)); }

// A product per axis that leaves rotation out, so it is only an approximation when a rotated child
// sits under an uneven scale.
Vec3 Transform::lossyScale() const {
  return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

const Mat4& Transform::localToWorldMatrix() const {
  if (worldDirty_) {
    // Most of a level's pieces are only moved, under a parent that is not
    // moved at all: the products with identities are skipped (they would
    // give the same numbers).
    Mat4 local = glm::translate(Mat4(1), localPosition_);
    if (localRotation_ != glm::identity<Quat>() || localScale_ != Vec3(1)) {
      // Read from the right: a point is scaled first, then rotated, then moved.
      local = local * glm::mat4_cast(localRotation_) * glm::scale(Mat4(1), localScale_);
    }
    if (parent_) {
      // Brings the parent's cache up to date first, and so on up to the root.
      const Mat4& frame = parent_->localToWorldMatrix();
      world_ = frame == Mat4(1) ? local : frame * local;
    } else {
      world_ = local;
    }
    worldDirty_ = false;
  }
  return world_;
}

Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vec3 Transform::TransformPoint(Vec3 p) const { return Vec3(localToWorldMatrix() * Vec4(p, 1)); }
Vec3 Transform::InverseTransformPoint(Vec3 p) const {
  // Most parents (a level, a group) are only moved: undoing a move needs no
  // inverse of the whole matrix, and gives the same numbers.
  const Mat4& m = localToWorldMatrix();
  if (m[0] == Vec4(1, 0, 0, 0) && m[1] == Vec4(0, 1, 0, 0) && m[2] == Vec4(0, 0, 1, 0) && m[3][3] == 1) {
    return p - Vec3(m[3]);
  }
  return Vec3(glm::inverse(m) * Vec4(p, 1));
}
// Uses the rotation alone, so position and scale have no effect and the length is kept.
Vec3 Transform::TransformDirection(Vec3 d) const { return rotation() * d; }
Vec3 Transform::InverseTransformDirection(Vec3 d) const { return glm::inverse(rotation()) * d; }

// Multiplying on the right turns about the transform's own axes, not the parent's.
void Transform::Rotate(Vec3 degrees) { SetLocalRotation(localRotation_ * FromEulerDegrees(degrees)); }

unsigned long long Transform::version() const { return version_; }

void Transform::AddObserver(TransformObserver& observer) {
  // RemoveObserver erases every matching entry, so a double registration could not be undone one
  // at a time.
  assert(std::find(observers_.begin(), observers_.end(), &observer) == observers_.end());
  observers_.push_back(&observer);
}

void Transform::RemoveObserver(TransformObserver& observer) { std::erase(observers_, &observer); }

void Transform::MarkDirty() {
  // A parent's change moves every descendant in the world.
  ++version_;
  // Set before the observers run, so one that reads this transform's position gets the new value.
  worldDirty_ = true;
  // Observers must not be added or removed from inside the callback, as that would invalidate this
  // loop's iterators.
  for (TransformObserver* observer : observers_) observer->OnTransformChanged();
  for (Transform* child : children_) child->MarkDirty();
}

}  // namespace engine
