#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/resources.h"
#include "engine/codec/image.h"
#include "engine/core/game_object.h"
#include "engine/platform/application.h"
#include "engine/render/graphics.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/rect_transform.h"
#include "game/foundation/gui_panel_data_container.h"
#include "game/foundation/gui_popup_data.h"
#include "game/foundation/screen_template.h"
#include "game/foundation/vrel_gui_panel.h"
#include "game/foundation/vrel_gui_popup.h"
#include "game/game_content.h"
#include "game/lab/blob_holder.h"
#include "game/lab/blob_holder_manager.h"
#include "game/player/config_database.h"
#include "game/player/player_data.h"
#include "game/screens/backdrop.h"
#include "game/screens/vrel_panel_manager.h"
#include "game/services/analytics_manager.h"
#include "game/services/local_video_ad_adapter.h"
#include "game/services/plugin_manager.h"
#include "game/services/service_event_log.h"
#include "game/player/player_fixture.h"

namespace lab_testing {

/// A stand-in for a screen of another part of the game: it records the
/// values it was opened with.
template <class Base>
class Recorded : public Base {
 public:
  std::vector<game::GuiMessages>* log = nullptr;
  void OnOpened(const game::GuiMessages& messages) override {
    if (log) log->push_back(messages ? messages : std::make_shared<game::ValueTable>());
    Base::OnOpened(messages);
  }
};

/// A menu scene's screens over a player session: the game's templates, a
/// main canvas with the panel and popup roots, the game's panel manager
/// (starting on no panel), a player past the tutorial with the default blob
/// in glass 0 and the shipped recipes, each composition fixed as a test
/// sets it.
struct LabSession : player_testing::PlayerSession {
  game::VrelPanelManager* manager = nullptr;

  explicit LabSession(testing_support::TestEngine::Options options = {}) : PlayerSession(std::move(options)) {
    game::RegisterGameContent();
    game::TimeManager::SetDeviceClock([] { return player_testing::kDeviceStart; });
    game::TimeManager::Initialize();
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
    manager->initiallyOpen = {""};
    game::AnalyticsManager::Initialize();
    profile->tutorialState = game::TutorailStates::end;
    config->InitRecipes();
    profile->PopulateOwnedBlobsList();
    profile->CreateDefaultBlob();
    t.Step();
  }

  /// What each recorded stand-in screen was opened with, in order.
  std::map<std::string, std::vector<game::GuiMessages>> opened;

  /// Registers a recording stand-in under a screen id of a later part.
  void RecordPopup(const std::string& id, int layer = 30) {
    engine::Resources::RegisterTemplate(id, [this, id, layer] {
      engine::ui::RectTransform* root = game::ScreenTemplate::PopupRoot(id, layer, "");
      auto* screen = root->gameObject().AddComponent<Recorded<game::VrelGuiPopup>>();
      screen->log = &opened[id];
      game::ScreenTemplate::Attach(*root, *screen);
      return &root->gameObject();
    });
  }
  void RecordPanel(const std::string& id) {
    engine::Resources::RegisterTemplate(id, [this, id] {
      engine::ui::RectTransform* root = game::ScreenTemplate::PanelRoot(id, "");
      auto* screen = root->gameObject().AddComponent<Recorded<game::VrelGuiPanel>>();
      screen->log = &opened[id];
      game::ScreenTemplate::Attach(*root, *screen);
      return &root->gameObject();
    });
  }
  /// The values of the last opening of a recorded screen, or null.
  game::GuiMessages LastOpened(const std::string& id) {
    auto it = opened.find(id);
    return it == opened.end() || it->second.empty() ? nullptr : it->second.back();
  }

  /// Long enough for any opening, glide or page turn to end.
  void Settle() { t.Step(20, 1.0 / 20); }
  game::Recipe& RecipeAt(int index) { return config->mRepices.at(static_cast<std::size_t>(index)); }
  game::BlobStruct& Glass(int index) { return data().OwnBlobs.at(static_cast<std::size_t>(index)); }

  void OpenPanel(const std::string& id, game::ValueTable messages = {}) {
    manager->OpenPanel(id, std::move(messages));
    Settle();
  }
  template <class Screen>
  Screen* ScreenOf(const std::string& id) {
    game::GuiPanelDataContainer* data = manager->IsLoadedPopup(id)
                                            ? static_cast<game::GuiPanelDataContainer*>(manager->GetLoadedPopupWithId(id))
                                            : manager->GetLoadedPanelWithId(id);
    return data ? dynamic_cast<Screen*>(data->panel.Get()) : nullptr;
  }
  /// The active button of that name.
  engine::ui::Button* ButtonNamed(const std::string& name) const {
    for (engine::ui::Button* button : engine::FindObjectsOfType<engine::ui::Button>(false)) {
      if (button->gameObject().name() == name && button->gameObject().activeInHierarchy()) return button;
    }
    return nullptr;
  }
  bool IsShown(const std::string& name) const { return ButtonNamed(name) != nullptr; }

  /// Puts a blob of `recipe` into glass `index` as a creation would.
  void PutBlob(int index, int recipe, int energy, bool trial = false) {
    game::BlobStruct& blob = Glass(index);
    blob.recipeId = recipe;
    blob.blobRecipe = RecipeAt(recipe);
    blob.trialBlob = trial;
    blob.SetToMaxEnergy();
    // Spent as a level would, so the refill timer runs from now.
    blob.DecreaseEnergy(blob.energy - energy);
    blob.nextFeedResources = -1;
    blob.needFeed = false;
    blob.state = energy > 0 ? game::HolderState::Used : game::HolderState::Sleep;
    blob.Save();
  }

  /// Writes the next frame to build/<file> and returns it.
  engine::Image Screenshot(const std::string& file) {
    const std::filesystem::path path = std::filesystem::current_path() / file;
    engine::Graphics::RequestScreenshot(path.string());
    engine::Graphics::RequestCapture();
    t.Step();
    EXPECT_TRUE(std::filesystem::exists(path)) << path;
    return engine::Graphics::LastCapture();
  }
};

/// The offscreen window of the screenshot tests, at the game's default size.
using testing_support::Offscreen;

/// Steps frames while the local stand-in shows a rewarded video, until it
/// has closed and its answer has come (at most ten seconds).
inline void WatchVideo(LabSession& lab) {
  game::LocalVideoAdAdapter* videos = game::PluginManager::localVideos();
  lab.t.Step(3);
  for (int frame = 0; videos && videos->isPlaying() && frame < 600; ++frame) lab.t.Step();
  lab.t.Step(2);
}

/// The events the services wrote so far, one JSON line each.
inline std::vector<std::string> ServiceEvents() {
  std::ifstream in(engine::Application::persistentDataPath() / game::ServiceEventLog::kFileName);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

/// The service events whose text holds `needle`.
inline std::vector<std::string> EventsWith(const std::string& needle) {
  std::vector<std::string> found;
  for (const std::string& line : ServiceEvents()) {
    if (line.find(needle) != std::string::npos) found.push_back(line);
  }
  return found;
}

}  // namespace lab_testing
