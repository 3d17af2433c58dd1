#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/resources.h"
#include "engine/codec/image.h"
#include "engine/core/game_object.h"
#include "engine/render/graphics.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/gui_panel_data_container.h"
#include "game/foundation/gui_popup_data.h"
#include "game/foundation/localization_manager.h"
#include "game/foundation/screen_template.h"
#include "game/foundation/vrel_gui_panel.h"
#include "game/foundation/vrel_gui_popup.h"
#include "game/game_content.h"
#include "game/menus/shop_popup_panel.h"
#include "game/screens/backdrop.h"
#include "game/screens/vrel_panel_manager.h"
#include "game/player/player_fixture.h"

namespace menu_testing {

/// A panel or popup that only records that it opened.
class StandInScreen : public game::VrelGuiPopup {
 public:
  std::vector<game::GuiMessages>* openings = nullptr;
  void OnOpened(const game::GuiMessages& messages) override {
    if (openings) openings->push_back(messages);
    VrelGuiPopup::OnOpened(messages);
  }
};

using testing_support::Offscreen;

/// The menu scene as far as these screens need it: the game's content, a
/// profile loaded from an empty store, the service hub, the sky and a
/// manager whose first panel is a stand-in "Home". "Reward Popup" is a
/// stand-in that records what it was opened with.
struct MenuSession : player_testing::PlayerSession {
  game::VrelPanelManager* manager = nullptr;
  std::vector<game::GuiMessages> rewardPopups;

  explicit MenuSession(testing_support::TestEngine::Options options = {}, bool online = true)
      : PlayerSession(std::move(options)) {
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

  template <class Screen>
  Screen* ScreenOf(const std::string& id) {
    game::GuiPanelDataContainer* data =
        manager->IsLoadedPopup(id) ? static_cast<game::GuiPanelDataContainer*>(manager->GetLoadedPopupWithId(id))
                                   : manager->GetLoadedPanelWithId(id);
    return data ? dynamic_cast<Screen*>(data->panel.Get()) : nullptr;
  }
  bool IsShown(const std::string& name) const {
    engine::GameObject* object = t.Find(name);
    return object && object->activeInHierarchy();
  }
  /// Taps the middle of an object's rectangle.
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
  std::vector<float> Liquids() {
    std::vector<float> out;
    for (int id = 1; id <= 5; ++id) out.push_back(data().Liquid(id));
    return out;
  }
  /// Writes the frame after the next one to build/<file> and returns it.
  engine::Image Screenshot(const std::string& file) {
    engine::Graphics::RequestCapture();
    t.Step();
    engine::Image frame = engine::Graphics::LastCapture();
    EXPECT_FALSE(frame.IsEmpty());
    EXPECT_TRUE(engine::WritePngFile(frame, (std::filesystem::current_path() / file).string())) << file;
    return frame;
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

/// The three languages with the file-name part of their screenshots.
inline const std::vector<std::pair<game::SystemLanguage, std::string>>& Languages() {
  static const std::vector<std::pair<game::SystemLanguage, std::string>> kLanguages = {
      {game::SystemLanguage::English, "english"},
      {game::SystemLanguage::ChineseSimplified, "chinese_simplified"},
      {game::SystemLanguage::ChineseTraditional, "chinese_traditional"}};
  return kLanguages;
}

}  // namespace menu_testing
