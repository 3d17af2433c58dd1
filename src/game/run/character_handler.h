#pragma once

#include <optional>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/math_types.h"
#include "engine/core/object.h"
#include "engine/core/singleton_behaviour.h"
#include "game/level/run_links.h"
#include "game/player/recipe.h"

namespace engine {
class GameObject;
}

namespace game {

class CharacterMover;
class LevelItem;

/// Where a spring's jump began and which spring threw the blob.
struct SpringPoint {
  float x = 0;
  engine::Handle<LevelItem> spring;
};

/// Spawns and owns the running blob of the level scene: a fresh blob from
/// the template for every run, dressed in the selected blob's look and trail.
/// It raises the run's start events and sends the start analytics. Play runs
/// start with StartGame, editor test runs with StartTest; RestartCharacter
/// lets the next start spawn again.
class CharacterHandler : public engine::Behaviour, public ICharacterSpawn {
 public:
  /// The blob template of the game.
  static constexpr const char* kCharacterTemplate = "Character";
  static constexpr const char* kIngamePanel = "Ingame Panel";

  /// The scene's handler, found by a scene-wide search on first use.
  static CharacterHandler* Instance() { return engine::FindSingleton<CharacterHandler>(engine::SingletonSearch::All); }

  CharacterMover* ActualCharacter() const { return actualCharacter.Get(); }
  void SetActualCharacter(CharacterMover* blob);

  /// Begins a play run: opens the in-game panel and brings the music back.
  /// When the run has not started yet: raises OnGameStarting and
  /// OnTryUpdate, places the record marker, spawns the blob at the spawn
  /// position and, unless `continued` (a continue from a checkpoint), logs
  /// the level start once.
  void StartGame(bool continued);
  /// Begins an editor test run at `spawnPos`: opens the in-game panel,
  /// raises OnGameStarting (no try is counted) and spawns the blob.
  void StartTest(engine::Vec3 spawnPos);
  /// The next start spawns a fresh blob.
  void RestartCharacter() override { gameStarted = false; }
  /// The next blob spawns at `position`, running left when `runningLeft`
  /// (a continue from a checkpoint).
  void MoveSpawnTo(engine::Vec3 position, bool runningLeft) override;
  /// A restart from the beginning: the spawn goes back to where the level
  /// starts, in the level's own running direction.
  void MoveSpawnToStart();
  /// Puts the recipe's trail on the current blob.
  void BlobTrailSet();
  /// Leaves the level for the menu, behind the ink transition.
  void ReturnToMainMenu();

  engine::Handle<CharacterMover> actualCharacter;
  /// The blob template (a resource path).
  std::string character = kCharacterTemplate;
  /// Where play runs spawn; moved to a checkpoint for a continue. Without
  /// one the level manager's spawn point serves.
  engine::Handle<engine::GameObject> spawnPosition;
  /// The spawn position on the handler's first frame.
  engine::Vec3 firstSpawnPosition{0};
  /// Spawn the blob running left.
  bool startWithInversedDirection = false;
  /// A blob has been spawned for the current run.
  bool gameStarted = false;
  /// The recipe of the player's selected blob; empty without one.
  Recipe currentChar;
  /// The last spring touched.
  std::optional<SpringPoint> springPoint;
  int Coins = 0;

 protected:
  void Start() override;

 private:
  void Spawn(engine::Vec3 at);
  engine::Vec3 SpawnPoint() const;
  void PlaceRecordPoint() const;
  void LogLevelStart() const;

  bool firstStartWithInversedDirection = false;
  bool started_ = false;
};

}  // namespace game
