/*
 * Switches between scenes that registered builder functions create. LoadScene switches at once
 * when nothing is running and otherwise leaves the name in pending_; LoadSceneAsync leaves an
 * operation whose progress TickAsync raises. ProcessPendingLoad carries out what is ready. Both
 * ways end in Switch, which clears out the old scene, runs the builder and raises sceneLoaded
 * last.
 */
#include "engine/core/scene_manager.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/object_registry.h"

namespace engine {

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> roots;
  for (auto& object : Engine::Instance().objects().objects()) {
    if (!object->transform().parent() && object->scene() == this) roots.push_back(object.get());
  }
  return roots;
}

// Handle 0 is the kept scene and 1 the unnamed first one; nextHandle_ goes on from 2.
SceneManager::SceneManager()
    : active_(std::make_unique<Scene>(1, "")), keptScene_(std::make_unique<Scene>(0, "DontDestroyOnLoad")) {
  active_->loaded_ = true;
  keptScene_->loaded_ = true;
}

SceneManager::~SceneManager() = default;

SceneManager& SceneManager::Current() { return Engine::Instance().scenes(); }

void SceneManager::Register(std::string name, Builder builder) {
  Current().builders_[std::move(name)] = std::move(builder);
}

bool SceneManager::IsRegistered(std::string_view name) {
  // The map's std::less<> lets find take a string_view without building a string.
  return Current().builders_.find(name) != Current().builders_.end();
}

std::vector<std::string> SceneManager::RegisteredNames() {
  std::vector<std::string> names;
  for (const auto& entry : Current().builders_) names.push_back(entry.first);
  return names;
}

void SceneManager::LoadScene(std::string_view name) {
  SceneManager& self = Current();
  if (!IsRegistered(name)) {
    Log::Error("LoadScene: no scene named '", name, "'");
    return;
  }
  if (self.async_ && !self.async_->done_) {
    Log::Warning("LoadScene '", name, "' replaces the background load of '", self.async_->scene_, "'");
    self.async_->cancelled_ = true;
    // Without this, ProcessPendingLoad would activate the background scene as well.
    self.async_.reset();
  }
  Engine& engine = Engine::Instance();
  // Switch destroys objects on the spot, and the caller may be a callback of one of them.
  if (engine.inFrame() || engine.objects().IsDispatching()) {
    self.pending_ = std::string(name);
  } else {
    self.Switch(std::string(name));
  }
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
  SceneManager& self = Current();
  if (!IsRegistered(name)) {
    Log::Error("LoadSceneAsync: no scene named '", name, "'");
    return nullptr;
  }
  if (self.async_ && !self.async_->done_) {
    Log::Warning("LoadSceneAsync '", name, "' replaces the background load of '", self.async_->scene_, "'");
    self.async_->cancelled_ = true;
  }
  // The latest request wins, so a waiting direct load is dropped too.
  self.pending_.reset();
  self.async_ = std::make_shared<AsyncOperation>();
  self.async_->scene_ = std::string(name);
  return self.async_;
}

Scene& SceneManager::GetActiveScene() { return *Current().active_; }
Sink<Scene&> SceneManager::sceneLoaded() { return Sink(Current().sceneLoaded_); }
// At least 1, because TickAsync divides by it.
void SceneManager::SetAsyncLoadFrames(int frames) { Current().asyncLoadFrames_ = std::max(1, frames); }

void SceneManager::TickAsync() {
  if (!async_ || async_->done_) return;
  // With the default 5 frames each call adds 0.18; the cap holds progress at 0.9, the value
  // ProcessPendingLoad waits for.
  async_->progress_ = std::min(0.9f, async_->progress_ + 0.9f / static_cast<float>(asyncLoadFrames_));
}

void SceneManager::ProcessPendingLoad() {
  if (async_ && !async_->done_ && async_->progress_ >= 0.9f && async_->allowActivation_) {
    // Keeps the operation alive if the builder or a sceneLoaded handler requests another load,
    // which replaces or clears async_.
    auto op = async_;
    Switch(op->scene_);
    op->progress_ = 1;
    op->done_ = true;
    // Cleared only if it is still this operation: a load requested during Switch must survive.
    if (async_ == op) async_.reset();
    op->completed_.Raise(*op);
  }
  if (pending_) {
    std::string name = std::move(*pending_);
    // Emptied before Switch, so a load that the new scene's builder requests stays for the next
    // call.
    pending_.reset();
    Switch(name);
  }
}

void SceneManager::Switch(const std::string& name) {
  auto it = builders_.find(name);
  if (it == builders_.end()) return;
  Log::Info("Loading scene '", name, "'");
  ObjectRegistry& objects = Engine::Instance().objects();
  objects.DestroyScene(active_.get());
  objects.FlushDestroyed();
  active_->loaded_ = false;
  // The old scene object lives on as long as an unloaded one: handles to it
  // compare unequal to the new one by handle.
  auto scene = std::make_unique<Scene>(nextHandle_++, name);
  scene->loaded_ = true;
  // Objects made by OnDestroy during the flush belong to the new scene.
  for (auto& object : objects.objects()) {
    // The assignment to active_ below frees the old Scene, and these objects would still point to
    // it.
    if (object->scene_ == active_.get()) object->scene_ = scene.get();
  }
  active_ = std::move(scene);
  Builder builder = it->second;  // the builder may register scenes
  {
    // The scope closes before sceneLoaded is raised. A builder that throws leaves what it had
    // built, and the event is still raised.
    BuildScope build;
    try {
      builder();
    } catch (const std::exception& e) {
      Log::Error("Building scene '", name, "' threw: ", e.what());
    }
  }
  sceneLoaded_.Raise(*active_);
}

}  // namespace engine
