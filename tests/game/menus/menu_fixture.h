#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/resources.h"
#include "engine/codec/image.h"
#include "engine/core/game_object.h"
#include "engine/render/graphics.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/gui_panel_data_container.h"
#include "game/foundation/gui_panel_manager.h"
#include "game/foundation/gui_popup_data.h"
#include "game/foundation/localization_manager.h"
#include "game/foundation/screen_template.h"
#include "game/foundation/vrel_gui_panel.h"
#include "game/foundation/vrel_gui_popup.h"
#include "game/foundation/vrel_panel_manager_base.h"
#include "game/game_content.h"
#include "game/menus/shop_popup_panel.h"
#include "game/player/player_fixture.h"
#include "game/player/protected_player_prefs.h"
#include "game/screens/backdrop.h"
#include "game/screens/vrel_panel_manager.h"
#include "game/services/service_event_log.h"

namespace menu_testing {

using game::TutorailStates;

/// A panel or popup that only records that it opened.
class StandInScreen : public game::VrelGuiPopup {
 public:
  std::vector<game::GuiMessages>* openings = nullptr;
  void OnOpened(const game::GuiMessages& messages) override {
    if (openings) openings->push_back(messages);
    VrelGuiPopup::OnOpened(messages);
  }
};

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

/// A window of that size drawn offscreen, for screenshots and taps.
inline testing_support::TestEngine::Options Window(int width, int height) {
  return testing_support::Offscreen(width, height);
}
using testing_support::Offscreen;

/// What every menu test does with the screens of its scene: finds them,
/// taps their controls and photographs them.
struct MenuTestSession : player_testing::PlayerSession {
  using PlayerSession::PlayerSession;

  game::GuiPanelManager& Manager() { return *game::GuiPanelManager::Instance(); }
  /// The screen behind a loaded panel or popup.
  template <class Screen>
  Screen* ScreenOf(const std::string& id) {
    game::GuiPanelManager& m = Manager();
    game::GuiPanelDataContainer* data = nullptr;
    if (m.IsLoadedPopup(id)) data = m.GetLoadedPopupWithId(id);
    if (!data && m.IsLoadedPanel(id)) data = m.GetLoadedPanelWithId(id);
    return data ? dynamic_cast<Screen*>(data->panel.Get()) : nullptr;
  }
  bool IsShown(std::string_view name) const {
    engine::GameObject* object = t.Find(name);
    return object && object->activeInHierarchy();
  }
  /// The first button of that name, active or not.
  engine::ui::Button* ButtonNamed(std::string_view name) {
    engine::GameObject* object = t.Find(name);
    return object ? object->GetComponent<engine::ui::Button>() : nullptr;
  }
  /// Taps the middle of an object's rectangle as a finger would.
  void TapOn(const engine::GameObject& object) {
    auto* rect = engine::ui::RectTransform::Of(object);
    ASSERT_NE(rect, nullptr) << object.name();
    t.Tap(rect->worldRect().center());
  }
  /// The first object named `name` under `root`, active or not.
  static engine::GameObject* Child(engine::GameObject& root, const std::string& name) {
    for (auto* rect : root.GetComponentsInChildren<engine::ui::RectTransform>(true)) {
      if (rect->gameObject().name() == name) return &rect->gameObject();
    }
    return nullptr;
  }
  /// Writes the frame after the next one into the working folder (the build
  /// folder under ctest) as `file` and returns it.
  engine::Image Screenshot(const std::string& file) {
    engine::Graphics::RequestCapture();
    t.Step();
    engine::Image frame = engine::Graphics::LastCapture();
    EXPECT_FALSE(frame.IsEmpty());
    EXPECT_TRUE(engine::WritePngFile(frame, (std::filesystem::current_path() / file).string())) << file;
    return frame;
  }
  void Shot(const std::string& name) { Screenshot(name + ".png"); }
};

/// The menu scene as far as these screens need it: the game's content, a
/// profile loaded from an empty store, the service hub, the sky and a
/// manager whose first panel is a stand-in "Home". "Reward Popup" is a
/// stand-in that records what it was opened with.
struct MenuSession : MenuTestSession {
  game::VrelPanelManager* manager = nullptr;
  std::vector<game::GuiMessages> rewardPopups;

  explicit MenuSession(testing_support::TestEngine::Options options = {}, bool online = true)
      : MenuTestSession(std::move(options)) {
    game::RegisterGameContent();
    engine::Resources::Instantiate("AudioConfigDatabase");
    engine::Resources::Instantiate("SoundManager");
    RegisterStandIn(game::ScreenIds::kRewardPopup, &rewardPopups, true);
    RegisterStandIn("Home", nullptr, false);
    EXPECT_TRUE(profile->Load());
    game::ShopPopupPanel::ConnectProfile(*profile);
    StartServices(online);
    engine::ui::Canvas* canvas = engine::ui::DefaultControls::CreateCanvas("MainCanvas");
    canvas->gameObject().SetTag("MainCanvas");
    game::Backdrop::BuildSky(canvas->rectTransform());
    auto* panels = engine::ui::RectTransform::Create("Panels", &canvas->rectTransform());
    panels->StretchToParent();
    auto* popups = engine::ui::RectTransform::Create("Popups", &canvas->rectTransform());
    popups->StretchToParent();
    manager = engine::GameObject::Create("GuiManager")->AddComponent<game::VrelPanelManager>();
    manager->panelRoot = panels;
    manager->popupRoot = popups;
    manager->initiallyOpen = {"Home"};
    Settle();
  }

  /// Long enough for any open or close animation (a quarter of a second)
  /// and a queued popup.
  void Settle(int frames = 40) { t.Step(frames); }

  std::vector<float> Liquids() {
    std::vector<float> out;
    for (int id = 1; id <= 5; ++id) out.push_back(data().Liquid(id));
    return out;
  }

 private:
  void RegisterStandIn(const char* id, std::vector<game::GuiMessages>* openings, bool popup) {
    engine::Resources::RegisterTemplate(id, [id, openings, popup] {
      engine::ui::RectTransform* root =
          popup ? game::ScreenTemplate::PopupRoot(id, 60, "") : game::ScreenTemplate::PanelRoot(id, "");
      auto* screen = root->gameObject().AddComponent<StandInScreen>();
      screen->openings = openings;
      game::ScreenTemplate::Attach(*root, *screen);
      return &root->gameObject();
    });
  }
};

/// The real menu scene on the fake clock, offline, with the shipped
/// configuration and a fresh player (one blob, nothing played) whose state
/// is already loaded; the tutorial is over unless a test says otherwise.
class MenuScene : public MenuTestSession {
 public:
  static testing_support::TestEngine::Options Window(int width, int height) { return menu_testing::Window(width, height); }

  explicit MenuScene(testing_support::TestEngine::Options options = {}) : MenuTestSession(std::move(options)) {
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
  std::string Current() { return Manager().GetCurrentlyOpenPanelID(); }
  std::string TopPopup() { return Manager().GetTopPopup(); }
  void Open(const std::string& id) {
    Manager().OpenPanel(id);
    Settle();
  }
  /// The lines the outside services would have been sent.
  std::string ServiceLog() {
    std::ifstream in(t.dataDir() / game::ServiceEventLog::kFileName);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
};

/// The screen shapes every menu screen is laid out for.
struct Shape {
  const char* name;
  int width;
  int height;
};
inline constexpr Shape kShapes[] = {{"16x9", 1280, 720},     {"4x3", 960, 720},         {"21x9", 1680, 720},
                                    {"portrait", 720, 1280}, {"portrait21", 540, 1260}};

/// The three languages with the file-name part of their screenshots.
inline const std::vector<std::pair<game::SystemLanguage, std::string>>& Languages() {
  static const std::vector<std::pair<game::SystemLanguage, std::string>> kLanguages = {
      {game::SystemLanguage::English, "english"},
      {game::SystemLanguage::ChineseSimplified, "chinese_simplified"},
      {game::SystemLanguage::ChineseTraditional, "chinese_traditional"}};
  return kLanguages;
}

}  // namespace menu_testing
