/*
 * Decides where a run begins and puts the blob there with the look of the player's selected
 * recipe. Start remembers the first spawn position and direction, so it has to run before
 * MoveSpawnTo changes them; MoveSpawnToStart later restores both. StartGame and StartTest open the
 * panel, start the game state and end in Spawn, which replaces the current blob, but StartTest
 * leaves out the try count, the record marker and the analytics. Where a singleton is missing, its
 * part of the work is skipped.
 */
#include "game/run/character_handler.h"

#include <charconv>

#include "engine/assets/resources.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/sprites.h"
#include "game/foundation/gui_panel_manager.h"
#include "game/foundation/messenger.h"
#include "game/foundation/sound_manager.h"
#include "game/foundation/transition_effect_handler.h"
#include "game/foundation/value_table.h"
#include "game/level/game_state_controller.h"
#include "game/level/level_manager.h"
#include "game/player/config_database.h"
#include "game/player/profile.h"
#include "game/player/protected_player_prefs.h"
#include "game/run/character_mover.h"
#include "game/run/offset_scroller.h"
#include "game/services/analytics_manager.h"
#include "game/services/trelm_util.h"

namespace game {
namespace {

// The whole text has to be a number: "12.5" gives 12.5, while an empty text or "12.5a" gives
// nothing, because the parse must end at the last character.
std::optional<float> ReadFloat(std::string_view text) {
  float value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The colour of a recipe's first liquid, for a blob whose recipe brings no
// picture of its own.
std::optional<engine::Color> RecipeColor(const Recipe& recipe) {
  const Profile* profile = Profile::Instance();
  if (!profile || recipe.neededResources.empty()) return std::nullopt;
  const auto& colors = profile->DictfluidColors();
  auto it = colors.find(static_cast<fColors>(recipe.neededResources.front()));
  if (it == colors.end()) return std::nullopt;
  return it->second;
}

void OpenIngamePanel() {
  if (GuiPanelManager* screens = GuiPanelManager::Instance()) screens->OpenPanel(CharacterHandler::kIngamePanel);
  if (SoundManager* sounds = SoundManager::Instance()) {
    if (engine::AudioSource* music = sounds->GetAudiosource(SoundManager::BG_MUSIC)) music->SetVolume(1);
  }
}

}  // namespace

void CharacterHandler::SetActualCharacter(CharacterMover* blob) { actualCharacter = blob; }

// Guarded by started_, because StartGame, StartTest and MoveSpawnToStart call it themselves and
// may come before the engine's own call. A second pass would take a moved spawn for the first one.
void CharacterHandler::Start() {
  if (started_) return;
  started_ = true;
  firstSpawnPosition = SpawnPoint();
  firstStartWithInversedDirection = startWithInversedDirection;
  if (GameStateController* state = GameStateController::Instance()) state->AnnounceCandy(static_cast<float>(Coins));
  Profile* profile = Profile::Instance();
  if (!profile) return;
  PlayerData& player = profile->GetPlayerData();
  const int glass = player.SelectedBlobId();
  // A selected id outside OwnBlobs leaves currentChar as it was, and Spawn then uses that recipe.
  if (glass < 0 || glass >= static_cast<int>(player.OwnBlobs.size())) return;
  currentChar = player.OwnBlobs[static_cast<std::size_t>(glass)].blobRecipe;
}

// The handler's own spawn object wins over the level's, so a position set by MoveSpawnTo holds;
// with neither, the position remembered by Start is used.
engine::Vec3 CharacterHandler::SpawnPoint() const {
  if (const engine::GameObject* spawn = spawnPosition.Get()) return spawn->transform().position();
  LevelManager* level = LevelManager::Instance();
  const engine::GameObject* levelSpawn = level ? level->SpawnPoint() : nullptr;
  return levelSpawn ? levelSpawn->transform().position() : firstSpawnPosition;
}

void CharacterHandler::MoveSpawnTo(engine::Vec3 position, bool runningLeft) {
  if (!spawnPosition) {
    engine::GameObject* spawn = engine::GameObject::Create("SpawnPosition", &transform());
    spawnPosition = spawn;
  }
  spawnPosition->transform().SetPosition(position);
  startWithInversedDirection = runningLeft;
}

void CharacterHandler::MoveSpawnToStart() {
  Start();
  // Without a spawn object there is nothing to put back, since SpawnPoint then reads the level's.
  if (engine::GameObject* spawn = spawnPosition.Get()) spawn->transform().SetPosition(firstSpawnPosition);
  // A continue from a checkpoint passed while running left must not make
  // every later run from the start run left too.
  startWithInversedDirection = firstStartWithInversedDirection;
}

void CharacterHandler::StartGame(bool continued) {
  Start();
  // Comes before the gameStarted check, so a repeated call still brings the panel up and the music
  // back to full volume.
  OpenIngamePanel();
  if (gameStarted) return;
  gameStarted = true;
  GameStateController* state = GameStateController::Instance();
  LevelManager* level = LevelManager::Instance();
  if (state) {
    state->isTutorialGame = level && level->ActualLevel().worldIndex == 0 &&
                            (level->ActualLevel().levelNumber == 1 || level->ActualLevel().levelNumber == 3);
    state->StartGame();
    state->UpdateTry();
    state->levelStartTime = state->LevelTime();
  }
  PlaceRecordPoint();
  Spawn(SpawnPoint());
  // Once per run: a second StartGame of the same run spawns nothing and
  // logs nothing.
  if (!continued) LogLevelStart();
}

// Has no gameStarted check: each call begins a new test, and Spawn removes the blob of the last
// one. Setting gameStarted keeps a later StartGame from spawning over the test. `spawnPos` goes
// straight to Spawn and does not move the spawn object.
void CharacterHandler::StartTest(engine::Vec3 spawnPos) {
  Start();
  OpenIngamePanel();
  gameStarted = true;
  if (GameStateController* state = GameStateController::Instance()) {
    state->StartGame();
    state->levelStartTime = state->LevelTime();
  }
  Spawn(spawnPos);
}

void CharacterHandler::Spawn(engine::Vec3 at) {
  if (CharacterMover* old = ActualCharacter()) engine::Destroy(&old->gameObject());
  // Cleared before the template is tried, so a failed spawn leaves no current blob instead of one
  // that is being destroyed.
  actualCharacter = nullptr;
  engine::GameObject* blob = engine::Resources::Instantiate(character, at, engine::Quat(1, 0, 0, 0));
  CharacterMover* mover = blob ? blob->GetComponent<CharacterMover>() : nullptr;
  if (!mover) {
    engine::Log::Error("Blob template '", character, "' gives no running blob");
    if (blob) engine::Destroy(blob);
    return;
  }
  actualCharacter = mover;
  if (engine::SpriteRenderer* look = mover->bodySprite.Get()) {
    // A picture goes before a colour. The colour tints the sprite the template already has, and
    // with neither the blob keeps the template's look.
    if (auto sprite = engine::Sprites::Find(currentChar._character)) {
      look->SetSprite(sprite);
    } else if (auto color = RecipeColor(currentChar)) {
      look->SetColor(*color);
    }
  }
  BlobTrailSet();
  // Turning the blob has to come before the streaks copy runningDirection, or the background would
  // run against it.
  if (startWithInversedDirection) mover->InverseRunningDirection();
  // Set, not turned round: the background runs the blob's way however many
  // spawns in a row run left.
  if (auto* streaks = engine::FindObjectOfType<OffsetScroller>()) streaks->direction = mover->runningDirection;
}

void CharacterHandler::BlobTrailSet() {
  CharacterMover* blob = ActualCharacter();
  engine::GameObject* particle = blob ? blob->blobTrailParticle.Get() : nullptr;
  if (!particle || currentChar._trailObject.empty() || !engine::Resources::HasTemplate(currentChar._trailObject)) {
    return;
  }
  // The new trail becomes a sibling of the template's particle, not its child, since deactivating
  // the particle would hide its children too. The particle is switched off only once its
  // replacement exists.
  engine::GameObject* trail = engine::Resources::Instantiate(currentChar._trailObject, particle->transform().parent());
  if (!trail) return;
  trail->transform().SetPosition(particle->transform().position());
  particle->SetActive(false);
}

void CharacterHandler::PlaceRecordPoint() const {
  LevelManager* level = LevelManager::Instance();
  engine::GameObject* marker = level ? level->RecordPoint() : nullptr;
  if (!marker) return;
  const std::string key = GameStateController::LevelKey(level->ActualLevel().levelName, GameStateController::kRecordKey);
  const std::string stored = ProtectedPlayerPrefs::GetString(key, "0;0");
  const std::size_t split = stored.find(';');
  const std::size_t next = split == std::string::npos ? std::string::npos : stored.find(';', split + 1);
  const std::optional<float> x = ReadFloat(std::string_view(stored).substr(0, split));
  // CharacterMover::KeepRecord writes "x;y;" while the default is "0;0", so the second separator
  // may be missing. "12.5;3;" has separators at 4 and 6, which gives y a length of 1; in "0;0" the
  // length overshoots and substr stops at the end of the text.
  const std::optional<float> y = split == std::string::npos
                                     ? std::nullopt
                                     : ReadFloat(std::string_view(stored).substr(split + 1, next - split - 1));
  if (!x || !y) {
    engine::Log::Warning("Level record '", stored, "' under ", key, " is no point; the marker stays");
    return;
  }
  marker->transform().SetPosition({*x, *y, 0});
}

void CharacterHandler::LogLevelStart() const {
  LevelManager* level = LevelManager::Instance();
  const std::string name = level ? level->ActualLevel().levelName : std::string();
  const int number = level ? level->ActualLevel().levelNumber : -1;
  // The number -1 marks an online level and picks the event's name as well as its flag; it is also
  // the value used without a level manager.
  const bool online = number == -1;
  AnalyticsManager::LogEvent(
      online ? "onlineLevelStarted" : "levelStarted",
      {{"level", std::to_string(number)},
       {"levelName", name},
       {"isOnline", online},
       {"try", ProtectedPlayerPrefs::GetInt(GameStateController::LevelKey(name, GameStateController::kTryKey), 1)}});
  if (TrelmUtil* publisher = TrelmUtil::Instance()) publisher->TEALevelStart(online, std::to_string(number));
}

void CharacterHandler::ReturnToMainMenu() {
  if (GameStateController* state = GameStateController::Instance()) state->SaveLevelData(0, false);
  if (SoundManager* sounds = SoundManager::Instance()) sounds->DestroyLoop(SoundManager::BG_MUSIC);
  GameStateController::SetRestarts(1);
  if (Messenger* messenger = Messenger::Instance()) {
    // Posted before the load starts, because the message is meant for the next scene and names the
    // level to go on to.
    messenger->SendMessageToNextScene({{"LevelToLoad", std::string("mainMenu")}});
  }
  TransitionEffectHandler::LoadSceneWithTransition("loadingScene");
}

}  // namespace game
