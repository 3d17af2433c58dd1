#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/singleton_behaviour.h"

namespace game {

/// Whether the level scene runs a level, an editor test run, or the editor.
enum class SceneMode { Play = 0, Test = 1, Edit = 2 };

/// The level scene's run state: the scene mode, the counters of the run,
/// and the run events through which the blob, the items, the screens and the
/// effects talk to each other. Every event is raised at once, on the main
/// thread, by what causes it. The mode's effects on the scene and the stored
/// results come with the run itself.
class GameStateController : public engine::Behaviour {
 public:
  /// The scene's controller, found by a scene-wide search on first use.
  static GameStateController* Instance() {
    return engine::FindSingleton<GameStateController>(engine::SingletonSearch::All);
  }

  SceneMode sceneMode() const { return mode_; }
  void SetSceneMode(SceneMode mode) { mode_ = mode; }

  /// A platform was touched for the first time in this run; raises
  /// OnPopulationChange with the new count.
  void CountPlatform();

  int failsLeftUntilSkip = 10;

  // This run's counters.
  int ActualPlatforms = 0;
  int ActualCoin = 0;
  int vial1 = 0;
  int vial2 = 0;
  int vial3 = 0;
  int vial4 = 0;
  int recipeSnippets = 0;
  int blueprint = 0;

  /// The run ended: true for a win. Raised by the blob's death and the finish.
  engine::Event<bool> OnGameEnding;
  /// The platforms touched so far, after each first touch.
  engine::Event<float> OnPopulationChange;
  /// The jetpack was picked up (true) or used up (false).
  engine::Event<bool> OnJetPackPickUp;
  engine::Event<bool> OnLightSpeedPickUp;

 private:
  SceneMode mode_ = SceneMode::Play;
};

}  // namespace game
