#pragma once

#include <type_traits>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class Behaviour;
class GameObject;
class Transform;

/// One link of the chain of component classes that lookups by type test
/// before they cross-cast. A class that is looked up often declares its own
/// link, naming the link of its nearest declaring base:
///   using ComponentClassOwner = Collider2D;
///   static constexpr ComponentClass kComponentClass{&Behaviour::kComponentClass};
/// A component holds the link of the nearest declaring class of the type it
/// was added as; it is a T only if its chain reaches T's (nearest) link.
struct ComponentClass {
  const ComponentClass* base;
};

/// Something attached to a game object. Its owner creates it through
/// `GameObject::AddComponent` and frees it when the component or the object
/// is destroyed.
class Component : public Object {
 public:
  using ComponentClassOwner = Component;
  static constexpr ComponentClass kComponentClass{nullptr};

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
  /// This component as a T, or null: the class chain answers for a T that
  /// declares its link and rules out most others without a cross-cast.
  template <class T>
  T* As() const {
    auto* self = const_cast<Component*>(this);
    if constexpr (std::is_base_of_v<Component, T>) {
      const ComponentClass* link = class_;
      while (link && link != &T::kComponentClass) link = link->base;
      if (!link) return nullptr;
      if constexpr (std::is_same_v<typename T::ComponentClassOwner, std::remove_cv_t<T>>) {
        return static_cast<T*>(self);
      } else {
        return dynamic_cast<T*>(self);
      }
    } else {
      return dynamic_cast<T*>(self);
    }
  }

 protected:
  Component() = default;

 private:
  friend class GameObject;
  friend class Behaviour;
  GameObject* owner_ = nullptr;
  Behaviour* behaviour_ = nullptr;
  const ComponentClass* class_ = &kComponentClass;
};

}  // namespace engine
