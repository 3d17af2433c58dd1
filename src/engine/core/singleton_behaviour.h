#pragma once

#include <typeindex>
#include <typeinfo>
#include <type_traits>
#include <utility>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace engine {

/// What a behaviour does when it wakes while another live instance of its
/// type is recorded.
enum class SingletonDuplicate {
  /// Destroys its game object with everything on it: the copy that a scene
  /// or a template brings along of a manager that already lives. A copy on
  /// the kept instance's own object destroys only itself.
  DestroyObject,
  /// Destroys only itself; the rest of its object lives on.
  DestroyComponent,
  /// Stays and runs like any behaviour, unrecorded.
  Keep,
};

/// Where a lookup searches when no live instance is recorded.
enum class SingletonSearch {
  /// Nowhere: only an instance that has woken (or been recorded) counts.
  None,
  /// The objects of the loaded scenes that are active in the hierarchy.
  Active,
  /// Every object of the loaded scenes, active or not.
  All,
};

/// The rules of one singleton type (see SingletonBehaviour).
struct SingletonRules {
  SingletonDuplicate duplicate = SingletonDuplicate::DestroyObject;
  /// The kept instance's object survives scene loads (DontDestroyOnLoad);
  /// only a root object can, one under a parent stays with its parent.
  bool persistent = false;
  SingletonSearch search = SingletonSearch::All;
};

/// The running engine's record of the singleton of `type`: empty in a new
/// engine, and none once the recorded object has been freed.
Handle<Behaviour>& SingletonSlot(std::type_index type);

/// The instance of T recorded in the running engine. When none is recorded,
/// or the recorded one has been flagged for destruction, the first T found
/// as `search` says (in creation order, skipping any flagged for
/// destruction) becomes the record; null when there is none. Any phase, the
/// main thread; the engine must be running.
template <class T>
T* FindSingleton(SingletonSearch search) {
  static_assert(std::is_base_of_v<Behaviour, T>);
  Handle<Behaviour>& slot = SingletonSlot(typeid(T));
  if (Behaviour* recorded = slot.Get(); recorded && !recorded->IsDestroying()) return static_cast<T*>(recorded);
  if (search == SingletonSearch::None) return nullptr;
  for (GameObject* object : AllGameObjects(search == SingletonSearch::All)) {
    for (T* found : object->GetComponents<T>()) {
      if (found->IsDestroying()) continue;
      slot = found;
      return found;
    }
  }
  return nullptr;
}

namespace singleton_detail {
/// Applies the duplicate rule to `copy`; true when the copy lives on.
bool GiveWay(Behaviour& copy, const Behaviour& kept, SingletonDuplicate rule);
/// Records `instance` as the one of `type`, kept across loads when `persistent`.
void Record(std::type_index type, Behaviour& instance, bool persistent);
}  // namespace singleton_detail

/// A behaviour of which the running engine keeps one instance, looked up by
/// type. The first to wake is kept and recorded; one that wakes while a live
/// instance is recorded follows `Rules.duplicate`. The game class writes
/// its public `Instance()` as a one-line call to `FindInstance`.
///
/// Phases:
/// - Before any Awake, `FindInstance` searches the loaded scenes (as
///   `Rules.search` says) and records what it finds; that object, when it
///   wakes, finds itself recorded and is kept.
/// - Awake: the copy of a live instance gives way; the kept one is recorded,
///   made persistent when the rules say so, then `Base::Awake` and `OnAwake`
///   run. A copy kept by `SingletonDuplicate::Keep` runs them too.
/// - From `Destroy` on, the instance no longer counts: `FindInstance` looks
///   again (null when nothing is found), and a new one that wakes is kept.
///   `IsInstance` stays true until it is freed, inside its own OnDestroy too.
/// - A new engine starts with no instance of any type.
///
/// `Base` is Behaviour or a class derived from it.
template <class T, SingletonRules Rules = SingletonRules{}, class Base = Behaviour>
class SingletonBehaviour : public Base {
  static_assert(std::is_base_of_v<Behaviour, Base>);

 public:
  /// True while this is the recorded instance of T, until it is freed.
  bool IsInstance() const { return SingletonSlot(typeid(T)).Get() == static_cast<const Behaviour*>(this); }

 protected:
  /// The live instance of T (FindSingleton with the rules' search).
  static T* FindInstance() { return FindSingleton<T>(Rules.search); }
  /// FindInstance; when there is none, `make()` builds an object (from a
  /// template) and its T is the instance, recorded at once even while a
  /// build holds back its Awake. Null when `make` gives nothing with a T.
  template <class Make>
  static T* FindInstanceOr(Make&& make) {
    if (T* found = FindInstance()) return found;
    GameObject* made = std::forward<Make>(make)();
    if (T* woken = FindInstance()) return woken;
    T* instance = made ? made->template GetComponent<T>() : nullptr;
    if (instance) singleton_detail::Record(typeid(T), *instance, false);  // persistence waits for its Awake
    return instance;
  }

  /// Runs in the place of Awake, on the kept instance and on a copy that the
  /// rules keep. Awake itself belongs to the mechanism.
  virtual void OnAwake() {}

 private:
  void Awake() final {
    static_assert(std::is_base_of_v<SingletonBehaviour, T>, "T derives from SingletonBehaviour<T, ...>");
    const Behaviour* recorded = SingletonSlot(typeid(T)).Get();
    if (recorded && recorded != this && !recorded->IsDestroying()) {
      if (!singleton_detail::GiveWay(*this, *recorded, Rules.duplicate)) return;
    } else {
      singleton_detail::Record(typeid(T), *this, Rules.persistent);
    }
    Base::Awake();
    OnAwake();
  }
};

}  // namespace engine
