/*
 * Takes game objects and their behaviours from creation to release by means of flags and queues.
 * Outside a build a behaviour wakes as soon as it is attached to an active object; within one,
 * EndBuild wakes it. Waking queues its Start for RunStarts and enters it in the phase lists that
 * the update methods walk. Destroy flags and queues, and FlushDestroyed later runs the last
 * callbacks, drops the pointers and frees the memory. Callbacks can re-enter these methods, so
 * flags are set before a callback and read again after it.
 */
#include "engine/core/object_registry.h"

#include <algorithm>

#include "engine/core/behaviour.h"
#include "engine/core/callback_guard.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/routine_scheduler.h"

namespace engine {
namespace {

// A phase list may still hold a behaviour that awaits its Start or is flagged for destruction; it
// is passed over here but stays listed.
bool Runs(const Behaviour& b) {
  return BehaviourCalls::IsStarted(b) && b.enabled() && !b.IsDestroying() && b.gameObject().activeInHierarchy() &&
         !b.gameObject().IsDestroying();
}

}  // namespace

ObjectRegistry::ObjectRegistry() = default;

bool ObjectRegistry::IsDispatching() const { return CallbackGuard::IsDispatching() || buildDepth_ > 0; }
// Defined here because destroying objects_ converts GameObject* to Object*, which needs the
// complete type.
ObjectRegistry::~ObjectRegistry() = default;

GameObject* ObjectRegistry::Create(std::string name, Transform* parent, Scene* scene) {
  PoolPtr<GameObject> owned(pool_.Make<GameObject>(std::move(name), pool_), PoolDelete{&pool_});
  GameObject* object = owned.get();
  objects_.push_back(std::move(owned));
  if (parent) {
    object->transform_.AttachTo(parent, parent->childCount());
    object->activeInHierarchy_ = parent->gameObject().activeInHierarchy();
  } else {
    // Only a root is given its scene here; DestroyScene looks at roots, and MarkSubtree reaches
    // the objects below.
    object->scene_ = scene;
  }
  if (buildDepth_ > 0) {
    pendingBirth_.emplace_back(object);
  } else {
    object->born_ = true;  // no components yet: nothing to wake
  }
  return object;
}

void ObjectRegistry::OnComponentAttached(GameObject& object, Component& component) {
  Behaviour* behaviour = component.AsBehaviour();
  if (!behaviour) return;
  behaviours_.push_back(behaviour);
  // Numbering starts at 1, because PhaseList::Join turns away a sequence of 0.
  behaviour->sequence_ = ++behaviourSequence_;
  if (object.born_ && object.activeInHierarchy_) Wake(*behaviour);
}

// Awake runs once in a behaviour's life, even if it is disabled, while OnEnable runs on each
// change to enabled and active. Repeated calls do nothing more, so callers need not check what has
// already run.
void ObjectRegistry::Wake(Behaviour& b) {
  if (b.IsDestroying() || b.gameObject().IsDestroying()) return;
  if (!b.awoken_) {
    b.awoken_ = true;
    CallbackGuard::Run("Awake", b, [&] { BehaviourCalls::Awake(b); });
    if (!b.startQueued_) {
      b.startQueued_ = true;
      pendingStart_.emplace_back(&b);
    }
  }
  // Awake may have disabled, deactivated or destroyed the behaviour, so all of this is tested
  // after it.
  if (b.enabled_ && !b.enableCalled_ && b.gameObject().activeInHierarchy_ && !b.IsDestroying()) {
    // Must precede OnWoken: PhaseList::Join refuses a behaviour whose enableCalled_ is false.
    b.enableCalled_ = true;
    OnWoken(b);
    CallbackGuard::Run("OnEnable", b, [&] { BehaviourCalls::OnEnable(b); });
  }
}

void ObjectRegistry::OnWoken(Behaviour& b) {
  constexpr std::uint8_t kAllPhases = kFixedUpdatePhase | kUpdatePhase | kLateUpdatePhase;
  // All three bits make 1 | 2 | 4 = 7. With lacks_ at 6 the joins go ahead, and only
  // fixedUpdating_ can take the behaviour.
  if ((b.lacks_ & kAllPhases) == kAllPhases) return;  // most of a level's behaviours
  fixedUpdating_.Join(b);
  updating_.Join(b);
  lateUpdating_.Join(b);
}

// Gives each OnEnable one OnDisable. The phase lists are left alone: with enableCalled_ cleared,
// PhaseList::Stays fails and the next walk drops the behaviour.
void ObjectRegistry::Disable(Behaviour& b) {
  if (b.enableCalled_) {
    b.enableCalled_ = false;
    CallbackGuard::Run("OnDisable", b, [&] { BehaviourCalls::OnDisable(b); });
  }
}

void ObjectRegistry::EndBuild() {
  // With two nested builds the inner end takes the depth from 2 to 1 and returns; only reaching 0
  // wakes anything.
  if (--buildDepth_ > 0) return;
  // Waking may build more (an Awake that instantiates a template): those
  // births join the list and are handled in this same loop.
  for (std::size_t i = 0; i < pendingBirth_.size(); ++i) {
    GameObject* object = pendingBirth_[i];
    // The entry is null if a flush freed the object. A build inside a callback also brings the
    // depth back to 0 and goes through this whole list, so objects it has already handled are
    // skipped by born_.
    if (!object || object->born_) continue;
    object->born_ = true;
    // An inactive object is born all the same; Refresh wakes its behaviours when it is first
    // activated.
    if (!object->activeInHierarchy_ || object->IsDestroying()) continue;
    // By index, as an Awake may add components to this object. Those wake on attachment, since
    // born_ is already set, and a second Wake changes nothing.
    for (std::size_t c = 0; c < object->components_.size(); ++c) {
      if (Behaviour* b = object->components_[c]->AsBehaviour()) {
        if (!object->activeInHierarchy_) break;
        Wake(*b);
      }
    }
  }
  pendingBirth_.clear();
}

void ObjectRegistry::SetActive(GameObject& object, bool active) {
  if (object.activeSelf_ == active) return;
  object.activeSelf_ = active;
  Transform* parent = object.transform_.parent();
  Refresh(object, parent ? parent->gameObject().activeInHierarchy_ : true);
}

void ObjectRegistry::OnParentChanged(GameObject& object) {
  Transform* parent = object.transform_.parent();
  Refresh(object, parent ? parent->gameObject().activeInHierarchy_ : true);
}

// An object is active when its own flag and its parent's state both are. The descent stops where
// the result is unchanged: under a newly activated parent, a child with activeSelf_ false stays
// inactive, and its subtree is not visited.
void ObjectRegistry::Refresh(GameObject& object, bool parentActive) {
  bool now = parentActive && object.activeSelf_;
  if (now == object.activeInHierarchy_) return;
  object.activeInHierarchy_ = now;
  // An unborn object only records the new state, which EndBuild reads when it decides whether to
  // wake it.
  if (object.born_) {
    for (std::size_t c = 0; c < object.components_.size(); ++c) {
      Behaviour* b = object.components_[c]->AsBehaviour();
      if (!b) continue;
      if (object.activeInHierarchy_ != now) break;  // a callback changed it again
      if (now) {
        Wake(*b);
      } else {
        if (b->routineCount_ > 0) Engine::Instance().routines().StopAll(*b);
        Disable(*b);
      }
    }
  }
  auto children = object.transform_.children();
  for (Transform* child : children) {
    // A callback may have moved the child to another parent, or switched this object again, so
    // both are read at this point.
    if (child->parent() == &object.transform_) Refresh(child->gameObject(), object.activeInHierarchy_);
  }
}

void ObjectRegistry::SetEnabled(Behaviour& b, bool enabled) {
  if (b.enabled_ == enabled) return;
  b.enabled_ = enabled;
  GameObject& object = b.gameObject();
  // The flag alone is kept for now; Wake reads it once the object is born and active.
  if (!object.born_ || !object.activeInHierarchy_) return;
  if (enabled) {
    Wake(b);
  } else {
    Disable(b);
  }
}

void ObjectRegistry::Destroy(Object* object, float delaySeconds, double gameTime) {
  if (!object || object->destroying_) return;
  if (delaySeconds > 0) {
    // The object is not flagged yet and lives on as usual. The handle lets the entry lapse if the
    // object is freed before its time.
    delayed_.push_back({Handle<Object>(object), gameTime + delaySeconds});
    return;
  }
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    // The whole subtree is flagged at once, but only its top is queued; Retire walks down from
    // there.
    MarkSubtree(*go);
  } else {
    object->destroying_ = true;
  }
  destroyQueue_.push_back(object);
}

void ObjectRegistry::MarkSubtree(GameObject& object) {
  object.destroying_ = true;
  for (auto& c : object.components_) c->destroying_ = true;
  for (Transform* child : object.transform_.children()) MarkSubtree(child->gameObject());
}

void ObjectRegistry::ProcessDelayedDestroys(double gameTime) {
  if (delayed_.empty()) return;
  std::vector<Object*> due;
  std::erase_if(delayed_, [&](const Delayed& d) {
    if (!d.object) return true;
    // An entry made at game time 10 with a delay of 0.5 is kept at 10.4 and falls due at 10.5.
    if (d.at > gameTime) return false;
    due.push_back(d.object.Get());
    return true;
  });
  for (Object* object : due) Destroy(object, 0, gameTime);
}

void ObjectRegistry::Retire(Component& component) {
  if (component.retired_) return;
  // Set first, so that a component queued both by itself and through its object gets its callbacks
  // once. OnDestroy goes only to behaviours that had their Awake.
  component.retired_ = true;
  if (Behaviour* b = component.AsBehaviour()) {
    if (b->routineCount_ > 0) Engine::Instance().routines().StopAll(*b);
    Disable(*b);
    if (b->awoken_) CallbackGuard::Run("OnDestroy", *b, [&] { BehaviourCalls::OnDestroy(*b); });
  }
}

void ObjectRegistry::Retire(GameObject& object) {
  if (object.retired_) return;
  object.retired_ = true;
  // Flagged again for objects and components attached after MarkSubtree had passed.
  object.destroying_ = true;
  for (std::size_t c = 0; c < object.components_.size(); ++c) {
    object.components_[c]->destroying_ = true;
    Retire(*object.components_[c]);
  }
  auto children = object.transform_.children();
  for (Transform* child : children) Retire(child->gameObject());
}

void ObjectRegistry::FlushDestroyed() {
  // A flush requested by a callback returns here; what it wanted freed is taken up by the next
  // round of the one under way.
  if (destroyQueue_.empty() || freeing_) return;
  freeing_ = true;
  // Callbacks may destroy more; a bounded number of rounds keeps a callback
  // that destroys on every OnDestroy from spinning forever.
  for (int round = 0; round < 16 && !destroyQueue_.empty(); ++round) {
    auto queue = std::move(destroyQueue_);
    // A moved-from vector has no specified content, and callbacks are about to queue into this
    // one.
    destroyQueue_.clear();
    std::vector<GameObject*> roots;
    for (Object* object : queue) {
      if (auto* go = dynamic_cast<GameObject*>(object)) {
        Retire(*go);
        roots.push_back(go);
      } else {
        // Whatever is queued and is not a GameObject must be a Component, as the cast does not
        // check.
        Retire(static_cast<Component&>(*object));
      }
    }
    // A freed level takes thousands of siblings at once: each parent's list
    // is swept once rather than once per child. A detached root is the only
    // child whose parent link is gone.
    std::vector<Transform*> parents;
    for (GameObject* root : roots) {
      if (Transform* parent = root->transform_.parent_) {
        parents.push_back(parent);
        root->transform_.parent_ = nullptr;
      }
    }
    std::sort(parents.begin(), parents.end());
    // Unique drops only equal neighbours, hence the sort: three siblings list their parent three
    // times and leave it once.
    parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
    for (Transform* parent : parents) {
      std::erase_if(parent->children_, [](const Transform* child) { return child->parent_ == nullptr; });
    }

    // The plain pointers to retired behaviours and objects go first, while the flags can still be
    // read; the memory is released by the last two erases of the round.
    std::erase_if(behaviours_, [](Behaviour* b) { return b->retired_ || b->gameObject().retired_; });
    // Cleared, not erased: a build or RunStarts may be walking them by index.
    for (Behaviour*& b : pendingStart_) {
      if (b && (b->retired_ || b->gameObject().retired_)) b = nullptr;
    }
    for (Behaviour*& b : starting_) {
      if (b && (b->retired_ || b->gameObject().retired_)) b = nullptr;
    }
    for (GameObject*& object : pendingBirth_) {
      if (object && object->retired_) object = nullptr;
    }
    fixedUpdating_.DropRetired();
    updating_.DropRetired();
    lateUpdating_.DropRetired();
    for (auto& object : objects_) {
      // A retired object's components are freed along with it.
      if (object->retired_) continue;
      std::erase_if(object->components_, [](const PoolPtr<Component>& c) { return c->retired_; });
    }
    std::erase_if(objects_, [](const PoolPtr<GameObject>& o) { return o->retired_; });
  }
  if (!destroyQueue_.empty()) Log::Error("Destruction did not settle: OnDestroy keeps destroying objects");
  freeing_ = false;
}

void ObjectRegistry::DestroyScene(const Scene* scene) {
  for (auto& object : objects_) {
    if (!object->transform_.parent() && object->scene_ == scene) Destroy(object.get(), 0, 0);
  }
}

void ObjectRegistry::DestroyAll() {
  for (auto& object : objects_) {
    if (!object->transform_.parent()) Destroy(object.get(), 0, 0);
  }
  FlushDestroyed();
}

void ObjectRegistry::RunStarts() {
  if (pendingStart_.empty()) return;
  // Starts queued by a Start land in pendingStart_ and wait for the next call.
  starting_.swap(pendingStart_);
  pendingStart_.clear();
  // By index, re-read each turn: a Start may free objects (a scene switched
  // at once), whose entries the flush clears.
  for (std::size_t i = 0; i < starting_.size(); ++i) {
    Behaviour* b = starting_[i];
    if (!b || b->started_) continue;
    if (b->IsDestroying()) continue;
    if (!b->enabled_ || !b->gameObject().activeInHierarchy_) {
      pendingStart_.push_back(b);  // starts once it is first enabled and active
      continue;
    }
    b->started_ = true;
    CallbackGuard::Run("Start", *b, [&] { BehaviourCalls::Start(*b); });
  }
  starting_.clear();
}

void ObjectRegistry::RunFixedUpdate() {
  fixedUpdating_.Walk([](Behaviour& b) {
    if (Runs(b)) CallbackGuard::Run("FixedUpdate", b, [&] { BehaviourCalls::FixedUpdate(b); });
  });
}

void ObjectRegistry::RunUpdate() {
  updating_.Walk([](Behaviour& b) {
    if (Runs(b)) CallbackGuard::Run("Update", b, [&] { BehaviourCalls::Update(b); });
  });
}

void ObjectRegistry::RunLateUpdate() {
  lateUpdating_.Walk([](Behaviour& b) {
    if (Runs(b)) CallbackGuard::Run("LateUpdate", b, [&] { BehaviourCalls::LateUpdate(b); });
  });
}

void ObjectRegistry::ForEachAwakeBehaviour(const std::function<void(Behaviour&)>& fn) {
  // Behaviours that `fn` creates lie beyond this count and are not visited.
  std::size_t count = behaviours_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Behaviour* b = behaviours_[i];
    if (b->awoken_ && !b->IsDestroying()) CallbackGuard::Run("callback", *b, [&] { fn(*b); });
  }
}

BuildScope::BuildScope() { Engine::Instance().objects().BeginBuild(); }
BuildScope::~BuildScope() { Engine::Instance().objects().EndBuild(); }

}  // namespace engine
