#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/resources.h"
#include "engine/codec/image.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/graphics.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/gui_panel_data_container.h"
#include "game/foundation/gui_panel_manager.h"
#include "game/foundation/localization_manager.h"
#include "game/foundation/messenger.h"
#include "game/foundation/screen_ids.h"
#include "game/foundation/screen_template.h"
#include "game/foundation/vrel_gui_panel.h"
#include "game/game_content.h"
#include "game/level/game_state_controller.h"
#include "game/level/level_manager.h"
#include "game/player/profile.h"
#include "game/player/protected_player_prefs.h"
#include "game/run/character_handler.h"
#include "game/run/ui_handler.h"
#include "game/screens/ingame_panel_controller.h"
#include "game/screens/pause_panel_controller.h"
#include "game/services/plugin_manager.h"
#include "support/test_engine.h"

namespace ingame_testing {

/// A panel that records what it was opened with.
class RecordingPanel : public game::VrelGuiPanel {
 public:
  std::vector<game::GuiMessages>* openings = nullptr;
  void OnOpened(const game::GuiMessages& messages) override {
    if (openings) openings->push_back(messages);
    VrelGuiPanel::OnOpened(messages);
  }
};

/// The level a session plays: one of the test levels, played as an own
/// level, then numbered as the test needs.
struct IngameLevel {
  std::string file = "flat";
  int number = -1;
  int world = -1;
  game::TutorailStates tutorial = game::TutorailStates::end;
  /// False keeps the game's own results screen instead of the recorder.
  bool recordResults = true;
};

/// The level scene as the game makes it, on a level file from the test
/// data; "Results Panel" is a recorder.
struct IngameSession {
  // The protected store outlives its engine here: each session plays a
  // level of its own name.
  static std::string NextName() {
    static int sessions = 0;
    return "Test run " + std::to_string(++sessions);
  }
  const std::string kLevelName = NextName();

  testing_support::TestEngine t;
  std::vector<game::GuiMessages> results;

  ~IngameSession() { game::PluginManager::SetInvincible(false); }

  explicit IngameSession(IngameLevel level = {}, testing_support::TestEngine::Options options = {}) : t(options) {
    game::RegisterGameContent();
    if (level.recordResults) RecordResults();
    std::filesystem::copy_file(std::filesystem::path(VREL_TEST_DATA_DIR) / "levels" / (level.file + ".bytes"),
                               t.dataDir() / (kLevelName + ".bytes"));
    game::Messenger::Instance()->SendDefaultMessage(
        "Level", {{"ActualLevel", kLevelName}, {"EditorMode", false}});
    t.LoadScene("Game");
    // The blob runs on without dying: a test ends its run when it wants.
    game::PluginManager::SetInvincible(true);
    if (game::Profile* profile = game::Profile::Instance()) profile->tutorialState = level.tutorial;
    t.Step();
    // Numbered after the load: the file is read as an own level.
    Level().levelNumber = level.number;
    Level().worldIndex = level.world;
    if (game::UIHandler* hud = Hud()) hud->ShowLevelTexts();
  }

  /// "Results Panel" becomes a recorder of its openings.
  void RecordResults() {
    engine::Resources::RegisterTemplate(game::ScreenIds::kResultsPanel, [this] {
      engine::ui::RectTransform* root = game::ScreenTemplate::PanelRoot(game::ScreenIds::kResultsPanel, "");
      auto* panel = root->gameObject().AddComponent<RecordingPanel>();
      panel->openings = &results;
      game::ScreenTemplate::Attach(*root, *panel);
      return &root->gameObject();
    });
  }

  game::GameStateController* State() { return game::GameStateController::Instance(); }
  game::QOVLevelData& Level() { return game::LevelManager::Instance()->ActualLevel(); }
  game::UIHandler* Hud() { return game::UIHandler::Instace(); }
  game::GuiPanelManager* Screens() { return game::GuiPanelManager::Instance(); }
  std::string Current() { return Screens()->CurrentPanel(); }
  template <class Panel>
  Panel* PanelOf(const std::string& id) {
    game::GuiPanelDataContainer* data = Screens()->GetLoadedPanelWithId(id);
    return data ? dynamic_cast<Panel*>(data->panel.Get()) : nullptr;
  }
  game::IngamePanelController* Ingame() { return PanelOf<game::IngamePanelController>(game::ScreenIds::kIngamePanel); }
  game::PausePanelController* Pause() { return PanelOf<game::PausePanelController>(game::ScreenIds::kPausePanel); }

  /// Past the intro: the in-game panel is open and the run has begun.
  void StartRun() {
    t.StepSeconds(1.2);
    ASSERT_EQ(Current(), game::ScreenIds::kIngamePanel);
    ASSERT_NE(game::CharacterHandler::Instance()->ActualCharacter(), nullptr);
  }
  /// Steps until `done` or `seconds` of game time have passed.
  template <class Pred>
  bool StepUntil(Pred done, double seconds) {
    for (double waited = 0; waited < seconds; waited += 1.0 / 60) {
      if (done()) return true;
      t.Step();
    }
    return done();
  }
  int Tries() {
    return game::ProtectedPlayerPrefs::GetInt(
        game::GameStateController::LevelKey(kLevelName, game::GameStateController::kTryKey), 0);
  }
  std::string ResultState(std::size_t i) const {
    return results.at(i) ? results.at(i)->GetString("GameState").value_or("") : "";
  }
  void TapOn(const engine::GameObject& object) {
    auto* rect = engine::ui::RectTransform::Of(object);
    ASSERT_NE(rect, nullptr) << object.name();
    t.Tap(rect->worldRect().center());
  }
  engine::GameObject* Child(engine::GameObject& root, const std::string& name) {
    for (auto* rect : root.GetComponentsInChildren<engine::ui::RectTransform>(true)) {
      if (rect->gameObject().name() == name) return &rect->gameObject();
    }
    return nullptr;
  }
  /// Writes the next frame to build/<file>.
  void Screenshot(const std::string& file) {
    engine::Graphics::RequestCapture();
    t.Step();
    engine::Image frame = engine::Graphics::LastCapture();
    ASSERT_FALSE(frame.IsEmpty());
    EXPECT_TRUE(engine::WritePngFile(frame, (std::filesystem::current_path() / file).string())) << file;
  }
};

}  // namespace ingame_testing
