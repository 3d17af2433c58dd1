#pragma once

#include <functional>
#include <utility>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/singleton_behaviour.h"

namespace game {

/// Whether the level scene runs a level, an editor test run, or the editor.
enum class SceneMode { Play = 0, Test = 1, Edit = 2 };

/// The level scene's run state: the scene mode, the counters of the run,
/// and the run events through which the blob, the items, the screens and the
/// effects talk to each other. Every event is raised at once, on the main
/// thread, by what causes it. The stored results come with the run itself.
class GameStateController : public engine::Behaviour {
 public:
  /// The scene's controller, found by a scene-wide search on first use.
  static GameStateController* Instance() {
    return engine::FindSingleton<GameStateController>(engine::SingletonSearch::All);
  }

  /// What a scene mode shows (the editor for Edit, the run's screens
  /// otherwise). The editor and the screens stand above this floor, so the
  /// scene set-up hands it in.
  using SceneModeView = std::function<void(SceneMode)>;

  SceneMode sceneMode() const { return mode_; }
  /// Stores the mode, then hands it at once to the mode view, when there is one.
  void SetSceneMode(SceneMode mode);
  void SetSceneModeView(SceneModeView view) { modeView_ = std::move(view); }

  /// A run begins (a play start, a restart, a test run): raises OnGameStarting.
  void StartGame() { onGameStarting_.Raise(); }
  /// A platform was touched for the first time in this run; raises
  /// OnPopulationChange with the new count.
  void CountPlatform();
  /// The run ends (a win or a death): raises OnGameEnding.
  void EndGame(bool win) { onGameEnding_.Raise(win); }
  /// A modifier pickup switched the jetpack or light speed on or off.
  void JetPackPickUp(bool on) { onJetPackPickUp_.Raise(on); }
  void LightSpeedPickUp(bool on) { onLightSpeedPickUp_.Raise(on); }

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

  /// At once, when a run begins, before the blob is spawned.
  engine::Sink<> OnGameStarting() { return engine::Sink(onGameStarting_); }
  /// At once, when the run ends: true for a win (the blob's death, the finish).
  engine::Sink<bool> OnGameEnding() { return engine::Sink(onGameEnding_); }
  /// At once, after each first touch of a platform: the platforms touched so far.
  engine::Sink<float> OnPopulationChange() { return engine::Sink(onPopulationChange_); }
  /// At once, when the jetpack is picked up (true) or used up (false).
  engine::Sink<bool> OnJetPackPickUp() { return engine::Sink(onJetPackPickUp_); }
  /// At once, when light speed starts (true) or ends (false).
  engine::Sink<bool> OnLightSpeedPickUp() { return engine::Sink(onLightSpeedPickUp_); }

 private:
  SceneMode mode_ = SceneMode::Play;
  SceneModeView modeView_;
  engine::Event<> onGameStarting_;
  engine::Event<bool> onGameEnding_;
  engine::Event<float> onPopulationChange_;
  engine::Event<bool> onJetPackPickUp_;
  engine::Event<bool> onLightSpeedPickUp_;
};

}  // namespace game
