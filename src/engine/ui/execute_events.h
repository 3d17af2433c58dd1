#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"

namespace engine::ui {

/// Sends UI events to the components of an object that implement a handler
/// interface (see event_handlers.h).
class ExecuteEvents {
 public:
  /// Whether `object` has an active, enabled handler of `H`.
  template <class H>
  static bool CanHandle(const GameObject* object) {
    return object && !Handlers<H>(*object).empty();
  }

  /// Calls `call(handler)` on every handler of `H` on `object`; true if any.
  template <class H, class F>
  static bool Execute(GameObject* object, F call) {
    if (!object) return false;
    auto handlers = Handlers<H>(*object);
    Handle<GameObject> alive(object);
    for (H* h : handlers) {
      if (!alive) break;
      call(*h);
    }
    return !handlers.empty();
  }

  /// The first object from `object` upward with a handler of `H`, or null.
  template <class H>
  static GameObject* GetEventHandler(GameObject* object) {
    for (Transform* t = object ? &object->transform() : nullptr; t; t = t->parent()) {
      if (CanHandle<H>(&t->gameObject())) return &t->gameObject();
    }
    return nullptr;
  }

  /// Executes on the first object from `object` upward that handles `H`;
  /// returns that object, or null.
  template <class H, class F>
  static GameObject* ExecuteHierarchy(GameObject* object, F call) {
    GameObject* target = GetEventHandler<H>(object);
    Execute<H>(target, call);
    return target;
  }

 private:
  template <class H>
  static std::vector<H*> Handlers(const GameObject& object) {
    std::vector<H*> out;
    if (!object.activeInHierarchy()) return out;
    for (auto& c : object.components()) {
      auto* h = dynamic_cast<H*>(c.get());
      if (!h || c->IsDestroying()) continue;
      if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->enabled()) continue;
      out.push_back(h);
    }
    return out;
  }
};

}  // namespace engine::ui
