#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/object_pool.h"
#include "engine/core/transform.h"

namespace engine {

class Scene;

/// An object in a scene: a name, a tag, a layer, an active flag, a transform
/// and components. Create it with `GameObject::Create`; the engine owns it
/// and frees it at the end of the frame in which it (or a parent) was
/// destroyed.
class GameObject final : public Object {
 public:
  /// Creates an active object in the active scene, or under `parent`. Its
  /// behaviours are awoken as they are added, unless the object is being built
  /// by a scene or a template, in which case they all wake once the tree is
  /// complete.
  static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);

  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  /// Layer index 0..31, used by cameras and physics queries as a bit in a mask.
  int layer() const { return layer_; }
  void SetLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Changes the active flag; every object whose active-in-hierarchy changes
  /// gets OnEnable or OnDisable on its enabled behaviours, and deactivation
  /// stops the routines of its behaviours.
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  /// The scene of this object's root.
  Scene* scene() const;

  /// Adds a component constructed from `args`. See `Create` for when a
  /// behaviour's Awake and OnEnable run.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    ObjectPool& pool = ObjectPool::Current();
    T* raw = pool.Make<T>(std::forward<Args>(args)...);
    static_cast<Component*>(raw)->class_ = &T::kComponentClass;
    if constexpr (std::is_base_of_v<Behaviour, T>) BehaviourCalls::MarkMissingPhases<T>(*raw);
    Attach(PoolPtr<Component>(raw, PoolDelete{&pool}));
    return raw;
  }

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_) {
      if (auto* t = c->template As<T>()) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_) {
      if (auto* t = c->template As<T>()) out.push_back(t);
    }
    return out;
  }
  /// This object first, then its descendants depth-first; only active ones
  /// unless `includeInactive`.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.children()) {
      if (auto* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  /// This object first, then its parents.
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
      if (auto* found = t->gameObject().GetComponent<T>()) return found;
    }
    return nullptr;
  }
  const PoolVector<PoolPtr<Component>>& components() const { return components_; }

  /// The first active object with this name in the loaded scenes, or null.
  static GameObject* Find(std::string_view name);
  /// The first active object with this tag, or null.
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

 private:
  friend class ObjectRegistry;
  friend class ObjectPool;
  friend class Transform;
  friend class SceneManager;
  friend void DontDestroyOnLoad(GameObject* object);

  GameObject(std::string name, ObjectPool& pool);
  void Attach(PoolPtr<Component> component);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_) {
      if (auto* t = c->template As<T>()) out.push_back(t);
    }
    for (Transform* child : transform_.children()) child->gameObject().CollectInChildren<T>(out, includeInactive);
  }

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool born_ = false;  // its behaviours have had their chance to wake
  Scene* scene_ = nullptr;  // meaningful on roots
  Transform transform_;
  PoolVector<PoolPtr<Component>> components_;
};

/// Flags an object (a game object with its children, or one component) for
/// destruction at the end of this frame, or after `delaySeconds` of game time.
/// Destroying something already destroyed does nothing.
void Destroy(Object* object, float delaySeconds = 0);
/// Keeps a root object (and its children) across scene loads. A child is
/// refused with a log line.
void DontDestroyOnLoad(GameObject* object);

/// Scene-wide lookups over the loaded scenes, in creation order; only objects
/// active in the hierarchy unless `includeInactive`.
std::vector<GameObject*> AllGameObjects(bool includeInactive);
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  for (GameObject* go : AllGameObjects(includeInactive)) {
    if (auto* t = go->GetComponent<T>()) return t;
  }
  return nullptr;
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> out;
  for (GameObject* go : AllGameObjects(includeInactive)) {
    for (auto* t : go->GetComponents<T>()) out.push_back(t);
  }
  return out;
}

template <class T> T* Component::GetComponent() const { return owner_->GetComponent<T>(); }
template <class T> std::vector<T*> Component::GetComponents() const { return owner_->GetComponents<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
  return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const { return owner_->GetComponentInParent<T>(); }

}  // namespace engine
