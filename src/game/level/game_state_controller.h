#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/singleton_behaviour.h"
#include "game/level/check_point_data.h"

namespace engine {
class GameObject;
}

namespace game {

/// Whether the level scene runs a level, an editor test run, or the editor.
enum class SceneMode { Play = 0, Test = 1, Edit = 2 };

/// Where the current run stands.
enum class GameState { GameStarted = 0, GamePaused = 1, GameEnded = 2, None = 3 };

/// The level scene's run state: the scene mode, the state and the counters
/// of the run, the checkpoint snapshot, and the run events through which the
/// blob, the items, the screens and the effects talk to each other. It owns
/// the per-level progress keys of the protected store and sends the
/// level-end analytics. Every event is raised at once, on the main thread,
/// inside the owner method that its cause calls; handlers run in the order
/// they were added.
class GameStateController : public engine::Behaviour {
 public:
  /// Suffixes of the per-level keys, after the level's name (see LevelKey).
  static constexpr const char* kStarsKey = "_stars";
  static constexpr const char* kPlatformsKey = "_platforms";
  static constexpr const char* kPercentKey = "_percent";
  static constexpr const char* kTryKey = "_try";
  static constexpr const char* kRecordKey = "_Record";
  static constexpr const char* kDnaCollectedKey = "_DNA_Collected";
  static constexpr const char* kBlueprintCollectedKey = "_Blueprint_Collected";
  static constexpr const char* kValidatedKey = "_Validated";
  /// The resource of the level editor's canvas.
  static constexpr const char* kLevelEditorTemplate = "LevelEditor";

  /// The scene's controller, found by a scene-wide search on first use.
  static GameStateController* Instance() {
    return engine::FindSingleton<GameStateController>(engine::SingletonSearch::All);
  }

  /// The stored key of a level's value: the name, less a "Levels/" prefix,
  /// followed by the suffix.
  static std::string LevelKey(std::string_view levelName, std::string_view suffix);
  /// The stars a run earns: 3 with every one of the level's platforms
  /// touched, 2 with more than floor((count - 1) * 0.75), 1 with any.
  static int StarsForRun(int actualPlatforms, int platformCount);
  /// Whether a win that opens gate `gateIndex` earns the gate reward: gates
  /// 3, 5 and 9 do; any other number (negative or beyond a mask's bits
  /// included) does not.
  static bool IsRewardGate(int gateIndex);
  /// The step added to the price of a paid continue; it outlives the scene
  /// (1 until set).
  static int restarts();
  static void SetRestarts(int value);

  SceneMode sceneMode() const { return mode_; }
  /// Stores the mode. Edit shows the editor canvas (made from
  /// kLevelEditorTemplate the first time) and hides the screens; Play and
  /// Test hide the editor, show the screens and tell the character handler
  /// that the next start spawns a fresh blob.
  void SetSceneMode(SceneMode mode);
  GameState currentGameState() const { return state_; }

  /// A run begins (a play start, a restart, a test run): raises
  /// OnGameStarting; this controller counts the try and the run is started.
  void StartGame() { onGameStarting_.Raise(); }
  /// Raises OnTryUpdate (right after StartGame for a play run).
  void UpdateTry() { onTryUpdate_.Raise(); }
  /// A platform was touched for the first time in this run; raises
  /// OnPopulationChange with the new count.
  void CountPlatform();
  /// Raises OnPopulationChange with the platforms counted now (restarts and
  /// continues).
  void AnnouncePopulation() { onPopulationChange_.Raise(static_cast<float>(ActualPlatforms)); }
  /// Raises OnCandyChange.
  void AnnounceCandy(float count) { onCandyChange_.Raise(count); }
  /// The run ends (a win or a death): raises OnGameEnding, once per run; an
  /// ended run ignores a second ending until the next start.
  void EndGame(bool win);
  /// The run is held (true) or goes on (false): raises OnGamePaused.
  void PauseGame(bool pause) { onGamePaused_.Raise(pause); }
  /// A modifier pickup switched the jetpack or light speed on or off.
  void JetPackPickUp(bool on) { onJetPackPickUp_.Raise(on); }
  void LightSpeedPickUp(bool on) { onLightSpeedPickUp_.Raise(on); }
  /// The reward wheel's factor for the results: raises MultiplyRewards.
  void MultiplyReward(int factor) { multiplyRewards_.Raise(factor); }

  /// Stores the run's result under the level's keys. A win stores the
  /// platforms, raises the stars (never lowers them), stores 100 percent,
  /// banks the run's coins, liquids and DNA and saves the profile. A loss
  /// keeps the higher of the best percent and the stored one, and saves
  /// nothing else.
  void SaveLevelData(int starNumber, bool win);
  /// The stars of an editor test run, when higher than the stored ones;
  /// saves the profile.
  void SaveMyLevelData(int starNumber);
  /// Zeroes the run's counters and shows them on the HUD.
  void RestartValues();
  /// Prepares a continue from the snapshot's checkpoint: the run counts as
  /// started from a checkpoint and the next blob spawns there (one unit
  /// under the beam's top when gravity was inverted), running left when the
  /// blob did. A checkpoint that is no longer there leaves the spawn as it is.
  void StartFromCheckPoint(const CheckPointData& data);
  /// Seconds of game time since the scene started.
  float LevelTime() const;

  // This run's counters.
  int ActualPlatforms = 0;
  int ActualCoin = 0;
  int vial1 = 0;
  int vial2 = 0;
  int vial3 = 0;
  int vial4 = 0;
  int recipeSnippets = 0;
  int blueprint = 0;
  /// How far the last run got, 0..100.
  int percent = 0;
  /// The stars last passed to SaveLevelData or SaveMyLevelData.
  int StarNum = 0;
  /// The farthest percent of the runs of this scene, kept by a loss.
  int bestPercent = 0;
  /// Deaths left before the in-game panel offers a skip.
  int failsLeftUntilSkip = 10;
  /// Level time at which the current run began.
  float levelStartTime = 0;
  bool startedFromCheckPoint = false;
  CheckPointData cpData;
  bool isTutorialGame = false;
  bool paused = false;
  /// Eased towards 1.5 while light speed lasts, back to 1 after it.
  float characterSpeedMultiplier = 1;
  std::vector<int> alreadyReleasedCharIDs;
  std::vector<int> laserTrapsNeedsToSwitched;

  /// At once, when a run begins, before the blob is spawned.
  engine::Sink<> OnGameStarting() { return engine::Sink(onGameStarting_); }
  /// At once, right after OnGameStarting of a play run.
  engine::Sink<> OnTryUpdate() { return engine::Sink(onTryUpdate_); }
  /// At once, when the run ends: true for a win (the blob's death, the finish).
  engine::Sink<bool> OnGameEnding() { return engine::Sink(onGameEnding_); }
  /// At once, when the run is held (true) or goes on (false).
  engine::Sink<bool> OnGamePaused() { return engine::Sink(onGamePaused_); }
  /// At once, after each first touch of a platform, and on restarts and
  /// continues: the platforms touched so far.
  engine::Sink<float> OnPopulationChange() { return engine::Sink(onPopulationChange_); }
  /// At once, when the character handler first runs: its coins.
  engine::Sink<float> OnCandyChange() { return engine::Sink(onCandyChange_); }
  /// At once, when the jetpack is picked up (true) or used up (false).
  engine::Sink<bool> OnJetPackPickUp() { return engine::Sink(onJetPackPickUp_); }
  /// At once, when light speed starts (true) or ends (false).
  engine::Sink<bool> OnLightSpeedPickUp() { return engine::Sink(onLightSpeedPickUp_); }
  /// At once, when the reward wheel stops: the factor of the run's rewards.
  engine::Sink<int> MultiplyRewards() { return engine::Sink(multiplyRewards_); }

 protected:
  /// Sets the time scale to 1 and listens to the pauses.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void GameStarting();
  void GameEnding(bool win);
  void GamePaused(bool pause);
  void LightSpeed(bool on);
  engine::Routine EaseSpeedMultiplier(float target);
  /// The actual level's name; empty without a level manager.
  std::string LevelName() const;
  /// The name to store a result under; nothing, with a log line, without a level.
  std::optional<std::string> LevelToStore(const char* caller) const;
  int LevelNumber() const;

  SceneMode mode_ = SceneMode::Play;
  GameState state_ = GameState::None;
  double createdAt_ = 0;
  engine::RoutineHandle speedEase_;
  engine::Handle<engine::GameObject> editorCanvas_;
  engine::Event<> onGameStarting_;
  engine::Event<> onTryUpdate_;
  engine::Event<bool> onGameEnding_;
  engine::Event<bool> onGamePaused_;
  engine::Event<float> onPopulationChange_;
  engine::Event<float> onCandyChange_;
  engine::Event<bool> onJetPackPickUp_;
  engine::Event<bool> onLightSpeedPickUp_;
  engine::Event<int> multiplyRewards_;
  engine::ScopedConnection pausedConnection_;
  engine::ScopedConnection lightSpeedConnection_;
  engine::ScopedConnection endingConnection_;
  engine::ScopedConnection startingConnection_;
};

}  // namespace game
