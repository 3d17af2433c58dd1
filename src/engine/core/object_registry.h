#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/object_pool.h"
#include "engine/core/phase_list.h"

namespace engine {

class Behaviour;
class Component;
class GameObject;
class Scene;
class Transform;

/// Owns every game object and runs their lifecycle: birth (Awake/OnEnable),
/// Start, the per-frame calls, activation changes and deferred destruction.
/// Owned by the engine; game code reaches it through GameObject and the free
/// functions of game_object.h.
class ObjectRegistry {
 public:
  ObjectRegistry();
  ~ObjectRegistry();

  GameObject* Create(std::string name, Transform* parent, Scene* scene);
  void OnComponentAttached(GameObject& object, Component& component);
  void SetActive(GameObject& object, bool active);
  void OnParentChanged(GameObject& object);
  void SetEnabled(Behaviour& behaviour, bool enabled);
  /// A behaviour woke up: it rejoins the phases it takes part in.
  void OnWoken(Behaviour& behaviour);
  void Destroy(Object* object, float delaySeconds, double gameTime);

  /// While a build runs (nested builds count), new objects and components do
  /// not wake; when the outermost build ends, each new object, in creation
  /// order, gets Awake then OnEnable on its behaviours.
  void BeginBuild() { ++buildDepth_; }
  /// True while a build or any behaviour callback is under way.
  bool IsDispatching() const;
  void EndBuild();

  // Frame phases, in the order the loop calls them.
  void RunStarts();
  void RunFixedUpdate();
  void RunUpdate();
  void RunLateUpdate();
  void ProcessDelayedDestroys(double gameTime);
  /// Frees everything flagged for destruction: OnDisable, OnDestroy, then
  /// the memory. Callbacks may destroy more; those are freed in the same call.
  void FlushDestroyed();

  /// Flags every object whose root is in `scene`.
  void DestroyScene(const Scene* scene);
  void DestroyAll();
  /// Calls `fn` on every awake behaviour, in creation order.
  void ForEachAwakeBehaviour(const std::function<void(Behaviour&)>& fn);

  const std::vector<PoolPtr<GameObject>>& objects() const { return objects_; }
  /// Where this registry's objects and components live.
  ObjectPool& pool() { return pool_; }
  std::size_t behaviourCount() const { return behaviours_.size(); }
  /// How many behaviours the Update walk holds (a sleeping or disabled one
  /// leaves at the next walk).
  std::size_t updatingCount() const { return updating_.size(); }

  /// The recorded singleton of a type (see singleton_behaviour.h). A new
  /// registry records none, so nothing outlives the engine that owns it.
  Handle<Behaviour>& singleton(std::type_index type) { return singletons_[type]; }

 private:
  void Refresh(GameObject& object, bool parentActive);
  void Wake(Behaviour& behaviour);
  void Disable(Behaviour& behaviour);
  void MarkSubtree(GameObject& object);
  void Retire(GameObject& object);
  void Retire(Component& component);

  // First, so that it goes after every object it holds.
  ObjectPool pool_;
  std::vector<PoolPtr<GameObject>> objects_;
  std::vector<Behaviour*> behaviours_;  // creation order; compacted at flush
  std::uint64_t behaviourSequence_ = 0;
  PhaseList fixedUpdating_{kFixedUpdatePhase};
  PhaseList updating_{kUpdatePhase};
  PhaseList lateUpdating_{kLateUpdatePhase};
  // Plain pointers: a build queues every object and behaviour it makes, and
  // a handle each would cost an allocation. The flush clears the entries of
  // what it frees, so an entry is either live or null.
  std::vector<Behaviour*> pendingStart_;
  std::vector<Behaviour*> starting_;  // the pending starts RunStarts goes through
  std::vector<GameObject*> pendingBirth_;
  std::vector<Object*> destroyQueue_;
  struct Delayed {
    Handle<Object> object;
    double at;
  };
  std::vector<Delayed> delayed_;
  std::unordered_map<std::type_index, Handle<Behaviour>> singletons_;
  int buildDepth_ = 0;
  bool freeing_ = false;
};

/// Runs a build (see ObjectRegistry::BeginBuild) for its lifetime.
class BuildScope {
 public:
  BuildScope();
  ~BuildScope();
  BuildScope(const BuildScope&) = delete;
  BuildScope& operator=(const BuildScope&) = delete;
};

}  // namespace engine
