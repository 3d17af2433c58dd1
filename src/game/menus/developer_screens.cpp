/*
 * Builds a debug panel of buttons that reset, reload and save the game, and holds the handlers
 * behind them. The builder puts the handler components on the panel's window, and a click looks
 * its handler up there, so the two must stay on the same object. The handlers keep hardly any
 * state and pass the work on to the preferences store, the scene manager or the player data. A
 * main menu panel switch and a spawner of owned blobs' glasses stand apart from that panel.
 */
#include "game/menus/developer_screens.h"

#ifndef NDEBUG

#include "engine/anim/animator.h"
#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/gui_panel_manager.h"
#include "game/foundation/palette.h"
#include "game/foundation/screen_template.h"
#include "game/menus/menu_art.h"
#include "game/menus/menu_layout.h"
#include "game/menus/menu_player.h"
#include "game/player/player_data.h"
#include "game/player/protected_player_prefs.h"

namespace game {
namespace {

namespace ui = engine::ui;
using DC = ui::DefaultControls;
using P = Palette;
using engine::Vec2;

engine::GameObject* BuildDeveloperPanel() {
  ui::RectTransform* root = ScreenTemplate::PanelRoot(DeveloperPanel::kId, "Window");
  auto* panel = root->gameObject().AddComponent<DeveloperPanel>();
  ScreenTemplate::Attach(*root, *panel);
  ui::RectTransform* window = ui::RectTransform::Create("Window", root);
  window->SetSizeDelta(Vec2(900, 860));
  DC::CreatePanel(*window, Vec2(900, 860))->rectTransform().StretchToParent();
  ui::Text* title = DC::CreateText(*window, "Developer", 60, P::text);
  title->bold = true;
  MenuArt::Place(title->rectTransform(), Vec2(0.5f, 1), Vec2(0, -40), Vec2(800, 90));

  // The handlers go on the window itself because the button actions below receive that object and
  // call GetComponent on it without a null test. Removing one of them breaks its button at the
  // click.
  auto* slots = window->gameObject().AddComponent<MenuLevelSelector>();
  window->gameObject().AddComponent<TestButton>();
  window->gameObject().AddComponent<AndroidPluginDebugFunctions>();
  ui::RectTransform* row = ui::RectTransform::Create("Slots", window);
  MenuArt::Place(*row, Vec2(0.5f, 1), Vec2(0, -140), Vec2(800, 60));
  for (int i = 0; i < 4; ++i) {
    ui::Text* value = DC::CreateText(*row, "0", 40, P::text);
    // Centres the four values on the row: i from 0 to 3 gives x = -270, -90, 90 and 270.
    value->rectTransform().SetAnchoredPosition(Vec2((i - 1.5f) * 180, 0));
    slots->texts.emplace_back(value);
  }
  ui::RectTransform* column = ui::RectTransform::Create("Buttons", window);
  MenuArt::Place(*column, Vec2(0.5f, 0), Vec2(0, 60), Vec2(700, 600));
  auto* layout = column->gameObject().AddComponent<ui::VerticalLayoutGroup>();
  layout->spacing = 20;
  layout->childAlignment = ui::TextAnchor::LowerCenter;
  layout->childControlWidth = layout->childControlHeight = false;
  layout->childForceExpandWidth = layout->childForceExpandHeight = false;
  // The clicks come long after this function has returned, so they hold a handle that can be
  // tested instead of a bare pointer to the window.
  engine::Handle<ui::RectTransform> self = window;
  auto add = [&](const char* label, engine::Color face, auto action) {
    ui::Button* button = DC::CreateButton(*column, label, face, Vec2(620, 110));
    // The inner lambda copies self and action. The outer one captures by reference, which is fine
    // only because add is called while this function still runs.
    engine::Forever(button->onClick().Add([self, action] {
      if (self) action(self->gameObject());
    }));
  };
  add("Reset all progress", P::accent, [](engine::GameObject& g) { g.GetComponent<MenuLevelSelector>()->ResetAllProgress(); });
  add("Reload this scene", P::primary, [](engine::GameObject& g) { g.GetComponent<TestButton>()->ResetLevel(); });
  add("Reload the player data", P::primary, [](engine::GameObject& g) { g.GetComponent<AndroidPluginDebugFunctions>()->Load(); });
  add("Save to the cloud", P::positive, [](engine::GameObject& g) { g.GetComponent<AndroidPluginDebugFunctions>()->CloudSave(); });
  ui::Button* back = DC::CreateButton(*column, "Back", P::primary, Vec2(620, 110));
  engine::Forever(back->onClick().Add([] {
    if (GuiPanelManager* manager = GuiPanelManager::Instance()) manager->BackToPreviousPanel();
  }));
  return &root->gameObject();
}

}  // namespace

void MainScreenUIHandler::Play() {
  // On an inactive object the call does nothing, and neither panel changes.
  if (gameObject().activeInHierarchy()) StartRoutine(SwitchPanels());
}

engine::Routine MainScreenUIHandler::SwitchPanels() {
  if (mainPanelAnim) mainPanelAnim->SetBool("Closed", true);
  // Without a main panel the wait is 0 and the level panel opens at once. A state 1 second long
  // gives a wait of 0.5 seconds.
  const float half = mainPanelAnim ? mainPanelAnim->GetCurrentAnimatorStateInfo(0).length / 2 : 0;
  // The upper bound keeps an infinite or absurdly long state from holding the level panel back for
  // good. Such a length skips the wait, and so does NaN, which fails both comparisons.
  if (half > 0 && half < 1e6f) co_await engine::Seconds{half};
  if (levelPanel) levelPanel->SetBool("Open", true);
}

void MenuLevelSelector::Awake() {
  for (std::size_t i = 0; i < texts.size() && i < 4; ++i) {
    // The keys run from "0saved" to "3saved", and a slot that was never stored shows 0. Texts past
    // the fourth keep what they had.
    if (texts[i]) texts[i]->SetText(std::to_string(ProtectedPlayerPrefs::GetInt(std::to_string(i) + "saved", 0)));
  }
}

void MenuLevelSelector::LoadLevel(int level) {
  // Checked before the cast below, since a negative number would become a huge index. Valid
  // numbers are 0 to 4, the positions in kBuildScenes.
  if (level < 0 || level >= static_cast<int>(kBuildScenes.size())) {
    engine::Log::Warning("No scene with build number ", level);
    return;
  }
  engine::SceneManager::LoadScene(kBuildScenes[static_cast<std::size_t>(level)]);
}

void MenuLevelSelector::ResetAllProgress() {
  // The store is emptied before the scene load is asked for, so the first scene, "splash", finds
  // no stored values.
  ProtectedPlayerPrefs::DeleteAll();
  LoadLevel(0);
}

void TestButton::ResetLevel() { engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().name()); }

void AndroidPluginDebugFunctions::GooglePlayLogin() {
  engine::Log::Info("The cloud store has no saved-game screen in this build");
}

void AndroidPluginDebugFunctions::Load() {
  if (PlayerData* data = menu_player::Data()) data->Load();
}

void AndroidPluginDebugFunctions::CloudSave() {
  if (PlayerData* data = menu_player::Data()) data->Save(true);
}

void BlobSelect::Awake() {
  PlayerData* data = menu_player::Data();
  if (!data || !container || glassTemplate.empty()) return;
  // One glass for each entry, so a blob listed twice gets two and an empty list leaves the
  // container as it was.
  for (std::size_t i = 0; i < data->OwnBlobs.size(); ++i) engine::Resources::Instantiate(glassTemplate, &container->transform());
}

void DeveloperPanel::RegisterTemplate() { engine::Resources::RegisterTemplate(kId, BuildDeveloperPanel); }

}  // namespace game

#endif  // NDEBUG
