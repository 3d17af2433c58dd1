#pragma once

#include <vector>

#include "engine/core/object.h"

namespace engine {

class GameObject;
class Transform;

/// Something attached to a game object. Its owner creates it through
/// `GameObject::AddComponent` and frees it when the component or the object
/// is destroyed.
class Component : public Object {
 public:
  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;

  /// Lookups on the owner (see GameObject).
  template <class T> T* GetComponent() const;
  template <class T> std::vector<T*> GetComponents() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;

 protected:
  Component() = default;

 private:
  friend class GameObject;
  GameObject* owner_ = nullptr;
};

}  // namespace engine
