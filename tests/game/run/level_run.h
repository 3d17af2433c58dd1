#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "game/foundation/messenger.h"
#include "game/game_content.h"
#include "game/level/game_state_controller.h"
#include "game/level/level_manager.h"
#include "game/level/level_message.h"
#include "game/player/profile.h"
#include "game/player/protected_player_prefs.h"
#include "game/run/camera_follow_target.h"
#include "game/run/character_handler.h"
#include "game/run/character_mover.h"
#include "game/run/jump_record.h"
#include "level_text/level_text_format.h"
#include "support/test_engine.h"

namespace run_testing {

/// The level scene as the game builds it ("Game", with the real items, the
/// finish and the camera follow), playing a fixture level written in the
/// level text form. Frames of one fixed step each, so that the blob's step
/// n is the n-th frame after its start; the jump is played from a record.
struct LevelRun {
  static constexpr double kStep = 0.02;

  struct Setup {
    int number = 5;
    int world = 1;
    /// The profile's tutorial over (no in-level tutorial, every finish wins).
    bool tutorialDone = true;
    testing_support::TestEngine::Options engine;
  };

  testing_support::TestEngine t;
  game::GameStateController* state = nullptr;
  game::LevelManager* level = nullptr;
  game::CharacterHandler* handler = nullptr;
  game::CameraFollowTarget* camera = nullptr;
  std::vector<std::string> events;
  std::vector<engine::ScopedConnection> listening;

  LevelRun(const std::string& levelText, Setup setup) : t(setup.engine) {
    game::ProtectedPlayerPrefs::DeleteAll();
    game::RegisterGameContent();
    game::Messenger::Instance()->SendDefaultMessage(
        game::LevelMessage::kId, {{game::LevelMessage::kActualLevel, std::string("Fixture")},
                                  {game::LevelMessage::kLevelNumber, setup.number},
                                  {game::LevelMessage::kWorldIndex, setup.world},
                                  {game::LevelMessage::kEditorMode, false}});
    t.LoadScene("Game");
    if (setup.tutorialDone) game::Profile::Instance()->tutorialState = game::TutorailStates::end;
    state = game::GameStateController::Instance();
    level = game::LevelManager::Instance();
    handler = game::CharacterHandler::Instance();
    camera = game::CameraFollowTarget::Instance();
    t.Step(1, kStep);
    std::string error;
    std::optional<tools::LevelText> parsed = tools::LevelTextFormat::Parse(levelText, &error);
    EXPECT_TRUE(parsed) << error;
    if (parsed) {
      level->SetAtlas(parsed->atlas);
      level->SetFinalPoint(parsed->finalPointY);
      level->RestartLevel(false);
    }
    t.Step(1, kStep);
    listening.push_back(state->OnGameStarting().Add([this] { events.push_back("starting"); }));
    listening.push_back(state->OnGameEnding().Add([this](bool win) { events.push_back(win ? "win" : "lose"); }));
    listening.push_back(state->OnGamePaused().Add([this](bool on) { events.push_back(on ? "pause" : "resume"); }));
  }

  game::CharacterMover* Blob() const { return handler->ActualCharacter(); }

  /// Starts a play run from the beginning.
  void Start() {
    handler->StartGame(false);
    Steps(1);
  }

  /// What a continue from the last checkpoint does.
  void Continue() {
    state->SaveLevelData(0, false);
    const game::CheckPointData& data = state->cpData;
    state->ActualPlatforms = data.numberOfplatforms;
    state->ActualCoin = data.numberOfCandies;
    state->StartFromCheckPoint(data);
    handler->RestartCharacter();
    level->RestartLevel(true);
    handler->StartGame(true);
    state->AnnouncePopulation();
    if (game::CharacterMover* blob = Blob()) {
      blob->InverseGravity(data.gravityInversed);
      blob->JetPackPickedUp(data.jetpack);
    }
    Steps(1);
  }

  void Steps(int n) { t.Step(n, kStep); }

  /// Plays the record from the current blob's step on until the run ends or
  /// `maxSteps` passed; the control is held wherever the record holds it.
  void Play(const game::JumpRecord& record, int maxSteps) {
    bool down = false;
    for (int i = 0; i < maxSteps; ++i) {
      const game::CharacterMover* blob = Blob();
      if (!blob || blob->isSucked()) break;
      const bool want = record.IsHeldAt(blob->fixedSteps());
      if (want != down) want ? Press() : Release();
      down = want;
      Steps(1);
    }
    if (down) Release();
  }

  static void Press() { Pointer(engine::InputEvent::Type::PointerDown); }
  static void Release() { Pointer(engine::InputEvent::Type::PointerUp); }
  static void Pointer(engine::InputEvent::Type type) {
    engine::Input::Inject(engine::InputEvent::Pointer(type, {640, 200}));
  }

  engine::Vec3 CameraAt() const { return camera->transform().position(); }
  static constexpr float kCell = game::LevelManager::GRID_SIZE;
  /// The world x of a column's middle.
  static float Column(int x) { return static_cast<float>(x) * kCell + kCell / 2; }
};

}  // namespace run_testing
