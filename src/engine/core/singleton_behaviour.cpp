/*
 * Holds the part of SingletonBehaviour that needs no template: the slot per type, the rule for
 * duplicates and the recording of an instance.
 */
#include "engine/core/singleton_behaviour.h"

#include "engine/core/engine.h"
#include "engine/core/object_registry.h"

namespace engine {

Handle<Behaviour>& SingletonSlot(std::type_index type) { return Engine::Instance().objects().singleton(type); }

namespace singleton_detail {

// False makes Awake return before Base::Awake and OnAwake, so a rejected copy never runs its
// setup.
bool GiveWay(Behaviour& copy, const Behaviour& kept, SingletonDuplicate rule) {
  switch (rule) {
    case SingletonDuplicate::Keep: return true;
    case SingletonDuplicate::DestroyObject:
      // Destroying a shared object would take the kept instance with it.
      if (&copy.gameObject() != &kept.gameObject()) {
        Destroy(&copy.gameObject());
        return false;
      }
      [[fallthrough]];
    case SingletonDuplicate::DestroyComponent: Destroy(&copy); return false;
  }
  // Reached only by a value outside the enum.
  return false;
}

void Record(std::type_index type, Behaviour& instance, bool persistent) {
  SingletonSlot(type) = &instance;
  if (persistent && !instance.transform().parent()) DontDestroyOnLoad(&instance.gameObject());
}

}  // namespace singleton_detail
}  // namespace engine
