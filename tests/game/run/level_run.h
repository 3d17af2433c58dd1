#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "game/foundation/gui_panel_manager.h"
#include "game/foundation/messenger.h"
#include "game/foundation/screen_ids.h"
#include "game/game_content.h"
#include "game/level/game_state_controller.h"
#include "game/level/level_manager.h"
#include "game/level/level_message.h"
#include "game/menus/results_panel_controller.h"
#include "game/player/profile.h"
#include "game/player/protected_player_prefs.h"
#include "game/run/camera_follow_target.h"
#include "game/run/character_handler.h"
#include "game/run/character_mover.h"
#include "game/run/jump_record.h"
#include "game/run/tutorial_anim.h"
#include "game/screens/run_restart.h"
#include "level_text/level_text_format.h"
#include "support/test_engine.h"

namespace run_testing {

/// The level scene as the game builds it ("Game", with the real items, the
/// finish and the camera follow), playing a fixture level written in the
/// level text form. Frames of one fixed step each, so that the blob's step
/// n is the n-th frame after its start; the jump is played from a record.
/// The run goes the game's way: the intro opens the in-game panel, which
/// starts the run; a how-to-play card is confirmed as a player would; a
/// continue is the results screen's.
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
    // A tutorial level's how-to-play card holds the scene until the player confirms it.
    if (auto* cards = engine::FindObjectOfType<game::TutorialAnim>(); cards && cards->ShownCard()) cards->Close();
    listening.push_back(state->OnGameStarting().Add([this] { events.push_back("starting"); }));
    listening.push_back(state->OnGameEnding().Add([this](bool win) { events.push_back(win ? "win" : "lose"); }));
    listening.push_back(state->OnGamePaused().Add([this](bool on) { events.push_back(on ? "pause" : "resume"); }));
  }

  game::CharacterMover* Blob() const { return handler->ActualCharacter(); }

  /// The first run: the intro opens the in-game panel, which starts it.
  void Start() {
    StepUntil([this] { return Blob() && state->currentGameState() != game::GameState::None; });
    Steps(1);
  }

  /// After a death past a checkpoint: the results screen's lose page opens
  /// and its continue for a video is taken (the stand-in ad pays at once).
  void Continue() {
    ASSERT_TRUE(StepUntil([] { return CurrentPanel() == game::ResultsPanelController::kId; }))
        << "the results screen opens after the death";
    auto* results = engine::FindObjectOfType<game::ResultsPanelController>();
    ASSERT_NE(results, nullptr);
    results->ButtonContinueFromCheckPointVideo();
    ASSERT_TRUE(StepUntil([this] { return Blob() != nullptr; }))
        << "the video pays and the continued blob spawns";
  }

  /// The level started over where it stands, as the run's screens do it.
  void RestartInPlace() {
    game::RunRestart::InPlace();
    Steps(1);
  }

  /// Steps until `done` holds, at most `frames` frames; whether it held.
  template <class Done>
  bool StepUntil(Done done, int frames = 400) {
    for (int i = 0; i < frames && !done(); ++i) Steps(1);
    return done();
  }

  static std::string CurrentPanel() {
    const game::GuiPanelManager* screens = game::GuiPanelManager::Instance();
    return screens ? screens->CurrentPanel() : std::string();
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
