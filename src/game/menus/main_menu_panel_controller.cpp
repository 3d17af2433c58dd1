/*
 * Builds the main menu hub in code and runs what happens when it opens. The builder wires the
 * buttons to MenuHub actions and hands the hub the objects it needs later: the Play button, the
 * cloud lamp, the reward view and the buttons to block. OnOpened takes the tutorial step from
 * OpenHub, which decides on the cloud synchronisation and then on where RouteTutorial leads the
 * player. The opening animation also starts a timed block of three buttons, which OnDisable lifts
 * if the hub closes first.
 */
#include "game/menus/main_menu_panel_controller.h"

#include "engine/anim/animator.h"
#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/fit_to_parent.h"
#include "game/foundation/gui_button.h"
#include "game/foundation/palette.h"
#include "game/foundation/screen_ids.h"
#include "game/foundation/screen_template.h"
#include "game/foundation/vrel_panel_manager_base.h"
#include "game/lab/daily_reward_container.h"
#include "game/menus/aspect_switch.h"
#include "game/menus/cloud_save_indicator.h"
#include "game/menus/menu_art.h"
#include "game/menus/menu_blob_figure.h"
#include "game/menus/menu_ids.h"
#include "game/menus/menu_layout.h"
#include "game/online/online_level_manager.h"
#include "game/player/player_data.h"
#include "game/player/profile.h"
#include "game/player/time_manager.h"
#include "game/services/plugin_manager.h"
#include "game/services/trelm_util.h"

namespace game {
namespace {

namespace ui = engine::ui;
using P = Palette;
using engine::Vec2;

engine::GameObject* BuildMainMenuPanel() {
  ui::RectTransform* root = ScreenTemplate::PanelRoot(MainMenuPanelController::kId, "Content");
  auto* hub = root->gameObject().AddComponent<MainMenuPanelController>();
  ScreenTemplate::Attach(*root, *hub);
  ui::RectTransform* content = ui::RectTransform::Create("Content", root);
  content->StretchToParent();
  // The button bindings get this handle and not the raw pointer.
  engine::Handle<MainMenuPanelController> self = hub;

  MenuLayout::HubCounters(*MenuLayout::CornerRow(*content, "TopLeft", Vec2(0, 1)), *hub);
  ui::RectTransform* corner = MenuLayout::CornerRow(*content, "TopRight", Vec2(1, 1));
  MenuLayout::Bind(MenuArt::IconButton(*corner, "OptionsButton", MenuIcon::Gear, P::primary, Vec2(128, 138)), self,
                   &MenuHub::OpenOptions);
  ui::Button* cloud = MenuArt::IconButton(*corner, "CloudButton", MenuIcon::Cloud, P::primary, Vec2(128, 138));
  MenuLayout::Bind(cloud, self, &MenuHub::CloudSave);
  // The lamp is a child of the cloud button, placed at its upper right corner. The hub keeps it to
  // show each state that OnCloudSaveChangedState receives.
  CloudSaveIndicator* lamp = CloudSaveIndicator::Build(*ui::RectTransform::Of(cloud->gameObject()), 44);
  MenuArt::Place(*ui::RectTransform::Of(lamp->gameObject()), Vec2(1, 1), Vec2(8, 8), Vec2(44));
  hub->cloudSaveIndicator = lamp;
  ui::Button* shop = MenuArt::IconButton(*corner, "ShopButton", MenuIcon::Shop, P::accent, Vec2(128, 138));
  MenuLayout::Bind(shop, self, [](MenuHub& h) { h.OpenShopPopup(0); });

  // The title, the blob, Play and the four ways on, kept together as one
  // group that fits any screen shape.
  ui::RectTransform* stage = ui::RectTransform::Create("Stage", content);
  stage->SetSizeDelta(Vec2(1100, 960));
  stage->SetAnchoredPosition(Vec2(0, -10));
  stage->gameObject().AddComponent<FitToParent>()->margin = Vec2(20, 10);
  ui::RectTransform* title = ui::RectTransform::Create("Logo", stage);
  title->SetAnchoredPosition(Vec2(0, 360));
  MenuArt::Title(*title, "VREL", 180, Vec2(1000, 220));
  ui::RectTransform* blobSpot = ui::RectTransform::Create("BlobSpot", stage);
  blobSpot->SetAnchoredPosition(Vec2(0, 90));
  hub->blobSpot = blobSpot;

  ui::Button* play = MenuArt::IconButton(*stage, "PlayButton", MenuIcon::Play, P::positive, Vec2(580, 176),
                                         "ID_BUTTON_PLAY");
  ui::RectTransform::Of(play->gameObject())->SetAnchoredPosition(Vec2(0, -130));
  MenuLayout::Bind(play, self, &MenuHub::Play);
  hub->playButton = &play->gameObject();
  hub->startButton = play;

  // One row of the tile table. The action also identifies the tile: the loop compares it to find
  // the Lab and Online buttons that the hub has to remember, so giving a tile another action also
  // changes what is stored.
  struct Tile {
    const char* name;
    MenuIcon icon;
    engine::Color face;
    const char* key;
    void (MenuHub::*action)();
  };
  const Tile tiles[] = {
      {"LabButton", MenuIcon::Lab, MenuArt::kPurple, "ID_MENU_LAB", &MenuHub::OpenLab},
      {"OnlineButton", MenuIcon::Online, P::primary, "ID_MENU_ONLINE", &MenuHub::OpenOnline},
      {"MakeButton", MenuIcon::Make, P::accent, "ID_MENU_MAKE", &MenuHub::OpenOnlineAndMake},
      {"EditorButton", MenuIcon::Editor, MenuArt::kPink, "ID_MENU_EDITOR", &MenuHub::OpenEditor},
  };
  // Four tiles 260 apart, centred on the stage: x = -390, -130, 130 and 390.
  float x = -390;
  for (const Tile& tile : tiles) {
    ui::Button* button = MenuArt::TileButton(*stage, tile.name, tile.icon, tile.face, 170, tile.key);
    ui::RectTransform::Of(button->gameObject())->SetAnchoredPosition(Vec2(x, -300));
    MenuLayout::Bind(button, self, tile.action);
    if (tile.action == &MenuHub::OpenLab) hub->laborButton = button;
    if (tile.action == &MenuHub::OpenOnline) {
      hub->multiplayerButton = button;
      hub->onlineButton = &button->gameObject();
      // Placed at exactly the same spot as the live Online tile, with the same icon, size and
      // text, so that either can stand in for the other.
      hub->onlineDisable = MenuLayout::DisabledTile(*stage, "OnlineDisabled", tile.icon, 170, tile.key, Vec2(x, -300));
    }
    x += 260;
  }

  // The daily crate at the left edge, or under the buttons on an upright
  // phone; its reward card takes the back key.
  DailyRewardContainer* crate = DailyRewardContainer::Build(*content, Vec2(0));
  crate->transform().SetLocalScale(engine::Vec3(0.85f, 0.85f, 1));
  auto* place = crate->gameObject().AddComponent<AspectSwitch>();
  place->landscape = {Vec2(0, 0.5f), Vec2(100, 40)};
  place->portrait = {Vec2(0.5f, 0), Vec2(0, 70)};
  // The view of the reward card, not the crate itself: OnBackButtonPressed tests whether this
  // object is active.
  hub->dailyReward = crate->rewardView;
  return &root->gameObject();
}

}  // namespace

void MainMenuPanelController::RegisterTemplate() { engine::Resources::RegisterTemplate(kId, BuildMainMenuPanel); }

// Each service is optional, and one that is absent here is simply not subscribed to. The event
// reports only later changes of the cloud state, which is why OnOpened also asks for the present
// one.
void MainMenuPanelController::OnAwake() {
  if (game::CloudSave* cloud = PluginManager::cloudSave()) {
    cloudState_ = cloud->onChangedState().Add(this, &MainMenuPanelController::OnCloudSaveChangedState);
  }
  if (OnlineLevelManager* client = OnlineLevelManager::Instance()) {
    listsFetched_ = client->OnListsFetched().Add(this, &MainMenuPanelController::CheckForOnlineLevels);
  }
}

void MainMenuPanelController::OnOpened(const GuiMessages& messages) {
  const int state = OpenHub(messages);
  ShowBlob();
  // The cloud is left alone until the tutorial has ended.
  if (state == static_cast<int>(TutorailStates::end)) {
    Profile* profile = Profile::Instance();
    if (profile) profile->GetPlayerData().CloudSync();
    game::CloudSave* cloud = PluginManager::cloudSave();
    // The lamp shows the real state only when there is a cloud service and a profile, automatic
    // synchronisation is on and the internet can be reached. If one of these is missing, it shows
    // the error instead.
    if (cloud && profile && profile->GetPlayerData().autoSyncEnabled && TimeManager::IsInternetReachable()) {
      // Runs the event's handler by hand, so the lamp is right at once and does not wait for the
      // next change.
      OnCloudSaveChangedState(cloud->State());
    } else if (cloudSaveIndicator) {
      cloudSaveIndicator->IndicateError();
    }
  }
  RouteTutorial(state);
  if (TrelmUtil* bridge = TrelmUtil::Instance()) bridge->TEAModuleConversion(2, "主界面");
}

// Picks at most one tutorial step for the opened hub: the hand on Play, or the way to the lab. A
// step that matches no branch leaves the hub as it is.
void MainMenuPanelController::RouteTutorial(int state) {
  Profile* profile = Profile::Instance();
  game::CloudSave* cloud = PluginManager::cloudSave();
  // True when a saved profile exists in the cloud. It holds back the early hand and the way to the
  // lab, but not the hand for the spin and level selection steps.
  const bool snapshot = cloud && cloud->CloudFileIsExist(ProfileCloudData::saveId);
  auto showHand = [this] {
    VrelPanelManagerBase* manager = VrelPanelManagerBase::Instance();
    if (manager && playButton) manager->OpenTutorialPopup(0.3f, TutorialStruct(playButton.Get(), 1, true), nullptr);
  };
  // The early steps, up to and including inGameStep5. A cloud save suppresses the hand here unless
  // the profile was reset, which brings it back even though the save exists.
  if (state <= static_cast<int>(TutorailStates::inGameStep5) && ((profile && profile->reseted) || !snapshot)) {
    showHand();
    if (TrelmUtil* bridge = TrelmUtil::Instance()) bridge->TEATutorialAction(2, "2_进入游戏主界面");
  } else if (state == static_cast<int>(TutorailStates::spin) || state == static_cast<int>(TutorailStates::levelSelect)) {
    showHand();
  } else if ((state == static_cast<int>(TutorailStates::laborFeed) ||
              state == static_cast<int>(TutorailStates::laborCreator)) &&
             !snapshot) {
    // Started as a routine because the hub is still opening at this point.
    StartRoutine(OpenWhenOpened(ScreenIds::kLaborContainer));
  }
}

bool MainMenuPanelController::OnBackButtonPressed() { return dailyReward && dailyReward->activeSelf(); }

void MainMenuPanelController::StartOpenedAnimation() {
  if (isTransition && animator) animator->Play(openAnimationState, 0, 1);
  MenuHub::StartOpenedAnimation();
  // A block left over from an earlier opening is stopped first; its end would otherwise release
  // the buttons in the middle of the new one.
  StopRoutine(block_);
  block_ = StartRoutine(BlockButtons());
}

// The name is taken by value, so it lives in the routine's own frame while it waits; a reference
// to a temporary argument would dangle after the first wait.
engine::Routine MainMenuPanelController::OpenWhenOpened(std::string panel) {
  // A panel closed before its opening has begun would wait for a close
  // that never plays.
  while (runningAnimation) co_await engine::NextFrame{};
  if (GuiPanelManager* manager = GuiPanelManager::Instance()) manager->OpenPanel(panel);
}

engine::Routine MainMenuPanelController::BlockButtons() {
  // Goes through SetBlocked both times, so that blocked_ tells OnDisable whether a block is still
  // open.
  SetBlocked(true);
  co_await engine::Seconds{kButtonBlockSeconds};
  SetBlocked(false);
}

void MainMenuPanelController::SetBlocked(bool blocked) {
  // Through their GuiButtons' default, so that the end of the opening does
  // not turn them back on early, nor the end of the block on a closing hub.
  for (const auto& button : {multiplayerButton, startButton, laborButton}) {
    // A button that was not set, or that has no GuiButton, is passed over and does not stop the
    // others.
    auto* gui = button ? button->gameObject().GetComponent<GuiButton>() : nullptr;
    if (!gui) continue;
    // Blocking takes effect at once. Unblocking first makes "on" the default, and applies it only
    // when no animation is running and the hub is shown. If the block ends during the opening, the
    // default changes but the buttons are not switched on here.
    if (blocked) {
      gui->SetInteractivity(false);
    } else {
      gui->defaultInteracteble = true;
      if (!runningAnimation && gameObject().activeInHierarchy()) gui->RestoreDefaultButtonState();
    }
  }
  blocked_ = blocked;
}

void MainMenuPanelController::OnDisable() {
  // A hub closed within the second would otherwise keep them dead.
  if (blocked_) SetBlocked(false);
  MenuHub::OnDisable();
}

// Called by the cloud's event and directly by OnOpened. Without a lamp there is nothing to show,
// and a state outside the three cases leaves the lamp unchanged.
void MainMenuPanelController::OnCloudSaveChangedState(CloudSaveState state) {
  if (!cloudSaveIndicator) return;
  switch (state) {
    case CloudSaveState::Error: cloudSaveIndicator->IndicateError(); break;
    case CloudSaveState::Progress: cloudSaveIndicator->IndicateProgress(); break;
    case CloudSaveState::Success: cloudSaveIndicator->IndicateSuccess(); break;
  }
}

}  // namespace game
