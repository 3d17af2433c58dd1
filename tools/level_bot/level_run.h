#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "game/run/jump_record.h"

namespace engine {
class EngineApp;
class ManualClock;
}  // namespace engine

namespace game {
class CharacterHandler;
class CharacterMover;
class GameStateController;
class LevelManager;
class VrelAtlas;
}  // namespace game

namespace tools {

/// What one run of a level came to.
struct RunOutcome {
  bool won = false;
  /// The blob's fixed steps until the run ended (or was cut off).
  int steps = 0;
  /// How far it got, 0..100, as the run's percent counts it.
  int percent = 0;
  /// The farthest x the blob reached.
  float farthestX = 0;
  int platforms = 0;
  int platformCount = 0;
  /// The left edge, in world units, of each platform the run did not touch,
  /// from left to right.
  std::vector<float> missed;
  int stars = 0;
  int presses = 0;
  /// The least gap, in world units, between the blob and anything that kills
  /// it on touch; only measured when asked (infinity without hazards).
  float nearestDeath = std::numeric_limits<float>::infinity();
};

/// What the blob was doing at one fixed step.
struct StepSample {
  float x = 0;
  float y = 0;
  /// Standing on something, or wearing a jetpack: a press acts now.
  bool grounded = false;
  /// Platforms touched so far in the run.
  int platforms = 0;
};

/// One level played without drawing: the run's part of the level scene (the
/// run state, the level manager with the game's items and frame, the
/// character handler) on a manual clock, one fixed step per frame, so a
/// minute of game time is 3,000 frames without a window or a GL context.
/// The inputs are a JumpRecord, fed to the blob through the input layer at
/// exactly the steps it names, so what the blob records is the same record.
/// One LevelRun holds one engine; only one may exist at a time.
class LevelRun {
 public:
  /// A built-in level: the asset "Levels/" + name under `assetsDir`.
  struct Level {
    std::string name;
    /// Counted from 1 within its world.
    int number = 1;
    int world = 0;
    /// Empty: the game's own assets folder.
    std::filesystem::path assetsDir;
    /// When set, this grid is played instead of the level file.
    std::shared_ptr<game::VrelAtlas> grid;
  };
  struct Options {
    /// Cut a run off after this many steps; 0: three times what running to
    /// the finish takes.
    int maxSteps = 0;
    bool measureNearestDeath = false;
    /// Called after each fixed step with the blob's state.
    std::function<void(int step, const StepSample&)> onStep;
    /// Stop a run alive once the blob has run this many steps (0: never);
    /// it then counts as lost where it stands.
    int stopAfter = 0;
    /// A run cut off by stopAfter leaves the blob running where it is.
    bool leaveBlob = false;
  };

  /// The engine, in a fresh data folder that goes with it, and the level
  /// scene on it with the level built.
  explicit LevelRun(Level level, engine::EngineConfig::Video video = engine::EngineConfig::Video::None);
  ~LevelRun();
  LevelRun(const LevelRun&) = delete;
  LevelRun& operator=(const LevelRun&) = delete;

  /// Whether the level file was read (a damaged one gives an empty level).
  bool loaded() const { return loaded_; }
  /// Plays one run from the start with these inputs. A second run restarts
  /// the level in place, as a restart in the game does.
  RunOutcome Play(const game::JumpRecord& inputs, const Options& options);
  RunOutcome Play(const game::JumpRecord& inputs) { return Play(inputs, Options{}); }

  /// The finish's x in world units.
  float FinishX() const;
  /// The left edge, in world units, of each platform that counts for the
  /// stars and that the blob has not touched in this run, from left to right.
  std::vector<float> Untouched() const;
  /// Runs `frames` frames of one fixed step each.
  void Frames(int frames);
  /// One frame of `seconds`.
  void Frame(double seconds);
  /// Starts a run (a restart in place after the first) without inputs.
  void StartRun();
  game::CharacterMover* Blob() const;
  engine::EngineApp& app() { return *app_; }
  game::LevelManager& level() { return *level_; }

 private:
  void BuildScene();
  float NearestDeath(const game::CharacterMover& blob) const;

  std::shared_ptr<engine::ManualClock> clock_;
  std::filesystem::path dataDir_;
  std::unique_ptr<engine::EngineApp> app_;
  Level levelData_;
  game::GameStateController* state_ = nullptr;
  game::LevelManager* level_ = nullptr;
  game::CharacterHandler* handler_ = nullptr;
  bool loaded_ = false;
  bool played_ = false;
};

}  // namespace tools
