/*
 * Builds the world selection screen as a template and runs it while it is open. BuildWorldSelector
 * lays one button per configured world along a scrolling strip and fills the handles that the
 * panel's methods read later. Each enabling recounts the stars, redraws the counters, subscribes
 * to coin changes and puts the view and the blob on the world played last. Disabling drops the
 * subscription and frees the back button again. The remaining methods mostly hand over to other
 * screens.
 */
#include "game/menus/level_pack_selector_panel.h"

#include <algorithm>

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "game/foundation/gui_button.h"
#include "game/foundation/gui_panel_manager.h"
#include "game/foundation/palette.h"
#include "game/foundation/screen_calls.h"
#include "game/foundation/screen_ids.h"
#include "game/foundation/screen_template.h"
#include "game/foundation/scroll_to_center.h"
#include "game/menus/menu_art.h"
#include "game/menus/menu_ids.h"
#include "game/menus/menu_layout.h"
#include "game/menus/menu_navigation.h"
#include "game/menus/menu_player.h"
#include "game/menus/world_button.h"
#include "game/player/config_database.h"
#include "game/player/profile.h"
#include "game/player/protected_player_prefs.h"
#include "game/services/trelm_util.h"

namespace game {
namespace {

namespace ui = engine::ui;
using P = Palette;
using engine::Color;
using engine::Vec2;

engine::GameObject* BuildWorldSelector() {
  ui::RectTransform* root = ScreenTemplate::PanelRoot(LevelPackSelectorPanel::kId, "Content");
  auto* panel = root->gameObject().AddComponent<LevelPackSelectorPanel>();
  ScreenTemplate::Attach(*root, *panel);
  ui::RectTransform* content = ui::RectTransform::Create("Content", root);
  content->StretchToParent();
  engine::Handle<LevelPackSelectorPanel> self = panel;

  MenuLayout::MapScroll map = MenuLayout::HorizontalMap(*content, "Worlds", ui::ScrollRect::MovementType::Elastic);
  ui::RectTransform* strip = map.strip;
  panel->centerScroller = map.centre;

  ConfigDatabase* config = ConfigDatabase::Instance();
  // At least one button is made, even when the configuration is absent or has no worlds, so
  // worldButtons does not start out empty. The target below is then 0 stars.
  const int worlds = config ? std::max<int>(1, static_cast<int>(config->Levels().size())) : 1;
  for (int w = 0; w < worlds; ++w) {
    const int target = config && w < static_cast<int>(config->Levels().size()) ? config->Levels()[w].UnlockStars() : 0;
    WorldButton* button = WorldButton::Build(*strip, w, target);
    auto* rect = ui::RectTransform::Of(button->gameObject());
    rect->SetAnchors(Vec2(0, 0.5f), Vec2(0, 0.5f));
    rect->SetAnchoredPosition(Vec2(LevelPackSelectorPanel::kWorldSpacing * (w + 0.5f) + 600, -50));
    panel->worldButtons.emplace_back(button);
  }
  // Room for the first and the last world to come to the middle.
  strip->SetOffsetMin(Vec2(0, 0));
  // World 0 stands at 950 and world 1 at 1650. With three worlds the strip is 3300 wide and the
  // last button at 2350, which leaves the same 950 on its right.
  strip->SetOffsetMax(Vec2(LevelPackSelectorPanel::kWorldSpacing * worlds + 1200, 0));
  panel->movingBlob = MovingBlobWorldSelect::Build(*strip);

  panel->back = MenuLayout::MapCorners(*content, self, "StarCounter", 240);

  MenuLayout::TitleBanner(*content, "ID_WORLD_SELECT_TITLE", 560);

  panel->blobPortrait = MenuLayout::BlobButton(*content, self, &LevelPackSelectorPanel::SelectBlob);
  return &root->gameObject();
}

}  // namespace

void LevelPackSelectorPanel::RegisterTemplate() { engine::Resources::RegisterTemplate(kId, BuildWorldSelector); }

void LevelPackSelectorPanel::OnAwake() {
  if (Profile* profile = Profile::Instance()) profile->CalcualteStartsAllWorld();
}

void LevelPackSelectorPanel::OnEnable() {
  VrelGuiPanel::OnEnable();
  blobTravellingInProgress = false;
  SetBackEnabled(true);
  // Runs before RefreshCounters, which reads the player's star total.
  if (Profile* profile = Profile::Instance()) profile->CalcualteStartsAllWorld();
  RefreshCounters();
  if (PlayerData* data = menu_player::Data()) {
    coinChanged_ = data->OnCoinChanged().Add(this, &LevelPackSelectorPanel::RefreshCounters);
  }
  if (blobPortrait) MenuLayout::ShowSelectedBlob(*blobPortrait);
  if (worldButtons.empty()) return;
  int world = ProtectedPlayerPrefs::GetInt(menu_ids::kLastPlayedWorld, 0);
  // The saved number may not fit the worlds now configured: 5 with three buttons falls back to
  // world 0.
  if (world < 0 || world >= static_cast<int>(worldButtons.size())) world = 0;
  WorldButton* button = worldButtons[static_cast<std::size_t>(world)].Get();
  if (centerScroller && button) centerScroller->SnapTo(ui::RectTransform::Of(button->gameObject()));
  if (movingBlob) movingBlob->Initialize(button);
}

void LevelPackSelectorPanel::OnDisable() {
  // Disconnected first, so that no coin change reaches a screen that is closing.
  coinChanged_.Disconnect();
  // A travel cut short by the close must not leave the button dead.
  blobTravellingInProgress = false;
  SetBackEnabled(true);
  VrelGuiPanel::OnDisable();
}

// While the screen stays open this runs on coin changes, and the star count is redrawn along with
// them. Without player data the texts keep what they showed.
void LevelPackSelectorPanel::RefreshCounters() {
  PlayerData* data = menu_player::Data();
  if (!data) return;
  if (coins) coins->SetText(std::to_string(data->coin()));
  if (starts) starts->SetText(std::to_string(data->stars));
}

void LevelPackSelectorPanel::OnOpened(const GuiMessages& messages) {
  VrelGuiPanel::OnOpened(messages);
  if (TrelmUtil* bridge = TrelmUtil::Instance()) bridge->TEAModuleConversion(6, "关卡世界选择界面");
}

bool LevelPackSelectorPanel::OnBackButtonPressed() {
  BackButton();
  return true;
}

void LevelPackSelectorPanel::BackButton() { ScreenCalls::OpenPanel(ScreenIds::kMainMenuPanel); }

void LevelPackSelectorPanel::SelectBlob() { ScreenCalls::OpenPanel(ScreenIds::kLaborContainer); }

// Only brings the world's button into view; it neither moves the blob nor opens the world. A
// number out of range, or a button already gone, is ignored.
void LevelPackSelectorPanel::SelectWorld(int world) {
  if (world < 0 || world >= static_cast<int>(worldButtons.size()) || !worldButtons[static_cast<std::size_t>(world)]) {
    return;
  }
  if (centerScroller) centerScroller->SnapTo(ui::RectTransform::Of(worldButtons[static_cast<std::size_t>(world)]->gameObject()));
}

void LevelPackSelectorPanel::OpenShopPopup(int type) { menu_navigation::OpenShop(type); }

void LevelPackSelectorPanel::UnlockGate(int index) { menu_navigation::OpenGatePage(index); }

// Works on two levels. The default is recorded whenever there is a button, but the live state
// changes only when no animation runs and the screen is active. A false given during the opening
// therefore takes effect when the opening ends.
void LevelPackSelectorPanel::SetBackEnabled(bool enabled) {
  auto* gui = back ? back->gameObject().GetComponent<GuiButton>() : nullptr;
  if (!gui) return;
  gui->defaultInteracteble = enabled;
  // While the screen opens or closes its buttons are off; the opening's end
  // takes the default.
  if (!runningAnimation && gameObject().activeInHierarchy()) back->SetInteractable(enabled);
}

}  // namespace game
