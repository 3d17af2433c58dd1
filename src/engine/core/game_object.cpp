/*
 * Carries out the parts of game objects, components and behaviours that need the running engine,
 * such as activation, lookups, destruction and routines. These calls go through
 * Engine::Instance(), so an engine must exist before them. The registry holds the list of objects
 * that lookups walk, while each object keeps its own name, tag, layer and components. A new
 * component is stored in its object first and reported to the registry after that.
 */
#include "engine/core/game_object.h"

#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object_registry.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"

namespace engine {

GameObject::GameObject(std::string name, ObjectPool& pool)
    : name_(std::move(name)), transform_(*this, pool), components_(PoolAllocator<PoolPtr<Component>>(pool)) {}

GameObject::~GameObject() {
  // Components go first: their destructors may still read the object.
  components_.clear();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
  return Engine::Instance().objects().Create(std::move(name), parent, &SceneManager::GetActiveScene());
}

void GameObject::SetLayer(int layer) {
  // A refused index leaves the old layer in place; the range matches the bits of a 32-bit mask.
  if (layer < 0 || layer > 31) {
    Log::Error("SetLayer: layer ", layer, " of '", name_, "' is outside 0..31");
    return;
  }
  layer_ = layer;
}

void GameObject::SetActive(bool active) { Engine::Instance().objects().SetActive(*this, active); }

// Only the root's scene_ counts, so moving a whole tree to another scene takes one write on its
// root.
Scene* GameObject::scene() const {
  const Transform* t = &transform_;
  while (t->parent()) t = t->parent();
  return t->gameObject().scene_;
}

void GameObject::Attach(PoolPtr<Component> component) {
  // Taken before the pointer is moved from; the component itself stays where it is, so the
  // reference remains good.
  Component& ref = *component;
  ref.owner_ = this;
  // Most objects carry one to four components: one allocation, not three.
  if (components_.empty()) components_.reserve(4);
  components_.push_back(std::move(component));
  // Comes last, so the registry meets a component that already has its owner and its place in the
  // list.
  Engine::Instance().objects().OnComponentAttached(*this, ref);
}

GameObject* GameObject::Find(std::string_view name) {
  for (GameObject* go : AllGameObjects(false)) {
    if (go->name_ == name) return go;
  }
  return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  for (GameObject* go : AllGameObjects(false)) {
    if (go->tag_ == tag) return go;
  }
  return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  for (GameObject* go : AllGameObjects(false)) {
    if (go->tag_ == tag) out.push_back(go);
  }
  return out;
}

std::vector<GameObject*> AllGameObjects(bool includeInactive) {
  std::vector<GameObject*> out;
  for (auto& object : Engine::Instance().objects().objects()) {
    // Objects flagged for destruction are left out even when inactive ones are asked for.
    if (object->IsDestroying()) continue;
    if (includeInactive || object->activeInHierarchy()) out.push_back(object.get());
  }
  return out;
}

void Destroy(Object* object, float delaySeconds) {
  Engine::Instance().objects().Destroy(object, delaySeconds, Time::timeAsDouble());
}

void DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  if (object->transform().parent()) {
    Log::Warning("DontDestroyOnLoad only works for root objects; '", object->name(), "' has a parent");
    return;
  }
  // Children need no change, because scene() climbs to the root.
  object->scene_ = &Engine::Instance().scenes().dontDestroyOnLoadScene();
}

Transform& Component::transform() const { return owner_->transform(); }

void Behaviour::SetEnabled(bool enabled) { Engine::Instance().objects().SetEnabled(*this, enabled); }

void Behaviour::SetSleeping(bool sleeping) {
  if (sleeping_ == sleeping) return;
  sleeping_ = sleeping;
  // Only waking is reported; falling asleep just sets the flag.
  if (!sleeping_) Engine::Instance().objects().OnWoken(*this);
}

bool Behaviour::isActiveAndEnabled() const { return enabled_ && gameObject().activeInHierarchy(); }

RoutineHandle Behaviour::StartRoutine(Routine routine) {
  // The second test reads the behaviour's own flag, so one destroyed alone on a live object is
  // refused too.
  if (!gameObject().activeInHierarchy() || IsDestroying()) {
    Log::Warning("StartRoutine: '", gameObject().name(), "' is inactive or destroyed; the routine does not start");
    return {};
  }
  return Engine::Instance().routines().Start(*this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineHandle handle) {
  if (handle) Engine::Instance().routines().Stop(handle);
}

void Behaviour::StopAllRoutines() {
  // The count spares behaviours without routines a call to the scheduler.
  if (routineCount_ > 0) Engine::Instance().routines().StopAll(*this);
}

bool Behaviour::IsRoutineRunning(RoutineHandle handle) const {
  return handle && Engine::Instance().routines().IsRunning(handle);
}

}  // namespace engine
