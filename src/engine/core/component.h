#pragma once

#include <vector>

#include "engine/core/object.h"

namespace engine {

class Behaviour;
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
  /// This component as a behaviour, or null. The object registry asks it of
  /// every component it wakes, enables or frees: cheaper than a cross-cast.
  Behaviour* AsBehaviour() const { return behaviour_; }

 protected:
  Component() = default;

 private:
  friend class GameObject;
  friend class Behaviour;
  GameObject* owner_ = nullptr;
  Behaviour* behaviour_ = nullptr;
};

}  // namespace engine
