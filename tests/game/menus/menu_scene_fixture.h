#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/assets/resources.h"
#include "engine/codec/image.h"
#include "engine/core/game_object.h"
#include "engine/render/graphics.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/foundation/gui_panel_data_container.h"
#include "game/foundation/gui_panel_manager.h"
#include "game/foundation/gui_popup_data.h"
#include "game/foundation/screen_template.h"
#include "game/foundation/vrel_gui_panel.h"
#include "game/foundation/vrel_gui_popup.h"
#include "game/foundation/vrel_panel_manager_base.h"
#include "game/foundation/localization_manager.h"
#include "game/game_content.h"
#include "game/player/protected_player_prefs.h"
#include "game/services/service_event_log.h"
#include "game/player/player_fixture.h"

namespace menu_test {

using game::TutorailStates;

/// A stand-in for a screen that a later part of the game brings (the shop,
/// the lab, the energy popup): it keeps the values it was opened with.
template <class Base>
class Probe : public Base {
 public:
  void OnOpened(const game::GuiMessages& messages) override {
    ++openings;
    last = messages ? *messages : game::ValueTable{};
    Base::OnOpened(messages);
  }
  int openings = 0;
  game::ValueTable last;
};
using ProbePanel = Probe<game::VrelGuiPanel>;
using ProbePopup = Probe<game::VrelGuiPopup>;

/// The real menu scene on the fake clock, offline, with the shipped
/// configuration and a fresh player (one blob, nothing played) whose state
/// is already loaded; the tutorial is over unless a test says otherwise.
class MenuScene : public player_testing::PlayerSession {
 public:
  static testing_support::TestEngine::Options Window(int width, int height) {
    testing_support::TestEngine::Options options;
    options.video = engine::EngineConfig::Video::Offscreen;
    options.width = width;
    options.height = height;
    return options;
  }

  explicit MenuScene(testing_support::TestEngine::Options options = {}) : PlayerSession(std::move(options)) {
    game::RegisterGameContent();
    profile->Load();
    profile->firstLoad = false;
    profile->tutorialState = TutorailStates::end;
    // Consent given on an earlier launch: its question would cover the menu.
    engine::PlayerPrefs::SetInt("GDPR_ads_enable", 1);
  }

  bool HasWindow() { return t.engine().window() != nullptr; }
  /// Registers stand-ins under these ids (panels, or popups of layer 50).
  void ProbePanels(std::initializer_list<const char*> ids) {
    for (const char* id : ids) {
      engine::Resources::RegisterTemplate(id, [id] {
        engine::ui::RectTransform* root = game::ScreenTemplate::PanelRoot(id, "");
        game::ScreenTemplate::Attach(*root, *root->gameObject().AddComponent<ProbePanel>());
        return &root->gameObject();
      });
    }
  }
  void ProbePopups(std::initializer_list<const char*> ids) {
    for (const char* id : ids) {
      engine::Resources::RegisterTemplate(id, [id] {
        engine::ui::RectTransform* root = game::ScreenTemplate::PopupRoot(id, 50, "");
        game::ScreenTemplate::Attach(*root, *root->gameObject().AddComponent<ProbePopup>());
        return &root->gameObject();
      });
    }
  }
  /// Loads "mainMenu" and lets its first panel open.
  void Start() {
    t.LoadScene("mainMenu");
    Settle();
  }
  /// Long enough for any opening, the hub's button block included.
  void Settle(double seconds = 1.5) { t.StepSeconds(seconds, frameSeconds); }
  /// Screenshot runs take longer frames: every motion ends by time.
  double frameSeconds = 1.0 / 30.0;
  game::GuiPanelManager& Manager() { return *game::GuiPanelManager::Instance(); }
  std::string Current() { return Manager().GetCurrentlyOpenPanelID(); }
  std::string TopPopup() { return Manager().GetTopPopup(); }
  void Open(const std::string& id) {
    Manager().OpenPanel(id);
    Settle();
  }
  /// The screen behind a loaded panel or popup.
  template <class Screen>
  Screen* ScreenOf(const std::string& id) {
    game::GuiPanelManager& m = Manager();
    game::GuiPanelDataContainer* data = nullptr;
    if (m.IsLoadedPopup(id)) data = m.GetLoadedPopupWithId(id);
    if (!data && m.IsLoadedPanel(id)) data = m.GetLoadedPanelWithId(id);
    return data ? dynamic_cast<Screen*>(data->panel.Get()) : nullptr;
  }
  /// The first button of that name, active or not.
  engine::ui::Button* ButtonNamed(std::string_view name) {
    engine::GameObject* object = t.Find(name);
    return object ? object->GetComponent<engine::ui::Button>() : nullptr;
  }
  /// Taps the middle of a control as a finger would.
  void TapOn(const engine::GameObject& object) {
    t.Tap(engine::ui::RectTransform::Of(object)->worldRect().center());
  }
  bool ActiveNamed(std::string_view name) {
    engine::GameObject* object = t.Find(name);
    return object && object->activeInHierarchy();
  }
  /// The lines the outside services would have been sent.
  std::string ServiceLog() {
    std::ifstream in(t.dataDir() / game::ServiceEventLog::kFileName);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  /// Writes the next frame into the working folder (the build folder under
  /// ctest) as `name`.png.
  void Shot(const std::string& name) {
    engine::Graphics::RequestCapture();
    t.Step();
    const engine::Image& frame = engine::Graphics::LastCapture();
    ASSERT_FALSE(frame.IsEmpty());
    const std::filesystem::path path = std::filesystem::current_path() / (name + ".png");
    ASSERT_TRUE(engine::WritePngFile(frame, path.string())) << path;
  }
};

/// The four screen shapes every menu screen is laid out for.
struct Shape {
  const char* name;
  int width;
  int height;
};
inline constexpr Shape kShapes[] = {{"16x9", 1280, 720}, {"4x3", 960, 720}, {"21x9", 1680, 720}, {"portrait", 720, 1280}};

}  // namespace menu_test
