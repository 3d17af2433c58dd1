#pragma once

#include <memory>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"

namespace engine::ui {
class Text;
}

namespace game {

/// Runs "loadingScene", between the menu and a level in both directions: it
/// takes the previous scene's next-scene messages, loads the scene that
/// "LevelToLoad" names in the background (passing every other message on to
/// it) and lets it appear once 89 % is loaded and at least 3 s of real time
/// have passed.
class LoadingScene : public engine::Behaviour {
 public:
  static constexpr double kMinimumSeconds = 3.0;
  static constexpr double kActivationProgress = 0.89;

  /// Registers the scene "loadingScene" with its screen.
  static void RegisterScene();
  /// Loads a scene at once, without the background load.
  static void LoadFollowingScene(const std::string& scene);

  engine::Handle<engine::ui::Text> text;
  engine::Handle<engine::GameObject> loadText;
  engine::Handle<engine::GameObject> hintText;
  int numberOfHints = 0;

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Routine LoadTarget();

  std::shared_ptr<engine::AsyncOperation> async_;
};

}  // namespace game
