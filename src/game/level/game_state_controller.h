#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/singleton_behaviour.h"

namespace game {

/// Whether the level scene runs a level, an editor test run, or the editor.
enum class SceneMode { Play = 0, Test = 1, Edit = 2 };

/// The level scene's run state. For now it holds what the level manager sets
/// when the scene starts: the scene mode and the deaths left before a skip
/// is offered. The run's counters, events and the mode's effects on the scene
/// come with the run itself.
class GameStateController : public engine::Behaviour {
 public:
  /// The scene's controller, found by a scene-wide search on first use.
  static GameStateController* Instance() {
    return engine::FindSingleton<GameStateController>(engine::SingletonSearch::All);
  }

  SceneMode sceneMode() const { return mode_; }
  void SetSceneMode(SceneMode mode) { mode_ = mode; }

  int failsLeftUntilSkip = 10;

 private:
  SceneMode mode_ = SceneMode::Play;
};

}  // namespace game
