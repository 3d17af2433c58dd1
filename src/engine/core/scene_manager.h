#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/scene.h"

namespace engine {

/// A scene load under way in the background. Its progress climbs to 0.9 over
/// a few frames and stays there until activation is allowed; the scene then
/// switches at the end of that frame, progress reads 1 and `isDone` true.
class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation() const { return allowActivation_; }
  void SetAllowSceneActivation(bool allow) { allowActivation_ = allow; }
  /// Raised once, at the end of the frame in which the scene switches, right
  /// after the new scene's objects have woken.
  Sink<AsyncOperation&> completed() { return Sink(completed_); }

 private:
  friend class SceneManager;
  Event<AsyncOperation&> completed_;
  std::string scene_;
  float progress_ = 0;
  bool done_ = false;
  bool allowActivation_ = true;
  bool cancelled_ = false;
};

/// Scenes by name. A scene is a function that creates its objects. Owned by
/// the engine; the static functions act on the running engine's.
class SceneManager {
 public:
  using Builder = std::function<void()>;

  /// Registers (or replaces) the scene `name`.
  static void Register(std::string name, Builder builder);
  static bool IsRegistered(std::string_view name);
  /// The registered scenes' names, in alphabetical order.
  static std::vector<std::string> RegisteredNames();

  /// Loads a scene: at the end of the current frame when called during one
  /// (or from a callback between frames: at the end of the next frame), at
  /// once otherwise. The objects of the old scene are destroyed (except
  /// those kept with DontDestroyOnLoad), the new scene's are built and woken,
  /// `sceneLoaded` is raised, and their Start runs at the next frame. An
  /// unknown name is logged and nothing changes. A later request replaces an
  /// earlier one that has not happened yet.
  static void LoadScene(std::string_view name);
  /// Loads a scene in the background (see AsyncOperation). Null, with a log
  /// line, for an unknown name.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
  static Scene& GetActiveScene();
  /// Raised at once when a scene has been built (at the end of a frame for a
  /// load requested during one): after the new scene's Awake/OnEnable and
  /// before their Start.
  static Sink<Scene&> sceneLoaded();
  /// Frames that a background load needs to reach 0.9.
  static void SetAsyncLoadFrames(int frames);

  SceneManager();
  ~SceneManager();

  Scene& dontDestroyOnLoadScene() { return *keptScene_; }
  /// Frame start: advances a background load.
  void TickAsync();
  /// End of frame: performs a requested switch.
  void ProcessPendingLoad();

 private:
  static SceneManager& Current();
  void Switch(const std::string& name);

  std::map<std::string, Builder, std::less<>> builders_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> keptScene_;
  std::optional<std::string> pending_;
  std::shared_ptr<AsyncOperation> async_;
  Event<Scene&> sceneLoaded_;
  int nextHandle_ = 2;
  int asyncLoadFrames_ = 5;
};

}  // namespace engine
