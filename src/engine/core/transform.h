#pragma once

#include <string_view>
#include <vector>

#include "engine/core/math_types.h"
#include "engine/core/object_pool.h"

namespace engine {

class GameObject;

/// Told when a transform's world matrix may have changed: the transform or a
/// parent moved, turned, scaled or was reparented. Called at once, from
/// inside the setter, so it should only take note; it must not change any
/// transform nor add or remove observers.
class TransformObserver {
 public:
  virtual void OnTransformChanged() = 0;

 protected:
  ~TransformObserver() = default;
};

/// Position, rotation and scale of a game object, and its place in the
/// hierarchy. Every game object has exactly one, owned by the object.
/// World values are derived from the parents' on demand and cached.
class Transform {
 public:
  Transform(GameObject& owner, ObjectPool& pool)
      : owner_(owner), children_(PoolAllocator<Transform*>(pool)), observers_(PoolAllocator<TransformObserver*>(pool)) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return owner_; }

  // Hierarchy.
  Transform* parent() const { return parent_; }
  /// Moves this transform under `parent` (null: to the scene's root), as its
  /// last child. With `worldPositionStays` the world position, rotation and
  /// scale are kept, else the local ones. Active-in-hierarchy follows the new
  /// parent, with OnEnable/OnDisable where it changes. Reparenting under a
  /// descendant of itself is refused with a log line.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* root();
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const { return children_.at(static_cast<std::size_t>(index)); }
  const PoolVector<Transform*>& children() const { return children_; }
  /// The descendant at a path of child names separated by '/' ("Panel/Title").
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform* ancestor) const;
  int GetSiblingIndex() const;
  /// Moves this transform among its siblings (clamped to the valid range).
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();

  // Local values, relative to the parent.
  Vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p);
  Quat localRotation() const { return localRotation_; }
  void SetLocalRotation(Quat q);
  /// Euler angles in degrees (z is the 2D rotation).
  Vec3 localEulerAngles() const;
  void SetLocalEulerAngles(Vec3 degrees);
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(Vec3 s);

  // World values.
  Vec3 position() const;
  void SetPosition(Vec3 p);
  Quat rotation() const;
  void SetRotation(Quat q);
  Vec3 eulerAngles() const;
  void SetEulerAngles(Vec3 degrees);
  /// The world scale, ignoring any skew a rotated parent would add.
  Vec3 lossyScale() const;

  const Mat4& localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const;
  Vec3 TransformPoint(Vec3 p) const;
  Vec3 InverseTransformPoint(Vec3 p) const;
  Vec3 TransformDirection(Vec3 d) const;
  Vec3 InverseTransformDirection(Vec3 d) const;

  Vec3 right() const { return TransformDirection(Vec3(1, 0, 0)); }
  Vec3 up() const { return TransformDirection(Vec3(0, 1, 0)); }

  void Translate(Vec3 delta) { SetLocalPosition(localPosition_ + delta); }
  /// Adds `degrees` (Euler) to the local rotation.
  void Rotate(Vec3 degrees);

  /// Bumped whenever this transform's world matrix may have changed; lets a
  /// reader that polls skip work for transforms that did not move.
  unsigned long long version() const;
  /// Tells `observer` of every later change of the world matrix until it is
  /// removed; an observer must be removed before it dies.
  void AddObserver(TransformObserver& observer);
  void RemoveObserver(TransformObserver& observer);

 private:
  friend class GameObject;
  friend class ObjectRegistry;
  void MarkDirty();
  void DetachFromParent();
  void AttachTo(Transform* parent, int index);

  GameObject& owner_;
  Transform* parent_ = nullptr;
  PoolVector<Transform*> children_;
  PoolVector<TransformObserver*> observers_;
  Vec3 localPosition_{0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1};
  mutable Mat4 world_{1};
  mutable bool worldDirty_ = true;
  unsigned long long version_ = 0;
};

}  // namespace engine
