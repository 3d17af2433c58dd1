/*
 * Runs a menu hub from waking to leaving: Awake loads the player state and fills the online
 * callbacks, OnEnable ties the counters to the profile, and OpenHub prepares the screen and
 * returns the tutorial state. That state steers much of the rest: the energy the blob shows,
 * whether Play loads a level or opens the selector, and whether the lab and online buttons answer.
 * Two routines run beside this, one polling for a cloud choice and one fetching the online lists
 * again after a resume. The profile and the panel manager are looked up afresh at their uses and
 * tested for null first.
 */
#include "game/menus/menu_hub.h"

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/text.h"
#include "game/foundation/gui_panel_manager.h"
#include "game/foundation/screen_calls.h"
#include "game/foundation/screen_ids.h"
#include "game/level/level_loader.h"
#include "game/menus/level_button_manager.h"
#include "game/menus/main_menu_controller.h"
#include "game/menus/menu_art.h"
#include "game/menus/menu_blob_figure.h"
#include "engine/ui/rect_transform.h"
#include "game/menus/menu_ids.h"
#include "game/menus/menu_navigation.h"
#include "game/menus/menu_player.h"
#include "game/online/online_level_manager.h"
#include "game/player/config_database.h"
#include "game/player/profile.h"
#include "game/player/time_manager.h"
#include "game/services/cloud_save.h"
#include "game/services/plugin_manager.h"
#include "game/services/trelm_util.h"

namespace game {
namespace {

using menu_player::TutorialOver;
using menu_player::TutorialState;

using menu_navigation::FinishTutorialFirst;

void Open(const char* panel) { ScreenCalls::OpenPanel(panel); }

}  // namespace

void MenuHub::Awake() {
  VrelGuiPanel::Awake();
  MainMenuController::LoadPlayerStateOnce();
  if (!onlineLevelsPresent) {
    // The client is looked up inside the lambda at each call and not captured, so one that appears
    // after the hub woke is still found.
    onlineLevelsPresent = [] {
      const OnlineLevelManager* client = OnlineLevelManager::Instance();
      return client && (!client->TopLevels().empty() || !client->DailyBestLevels().empty());
    };
  }
  if (!getOnlineLevels) {
    getOnlineLevels = [] {
      if (OnlineLevelManager* client = OnlineLevelManager::Instance()) client->GetOnlineLevels();
    };
  }
}

void MenuHub::OnEnable() {
  VrelGuiPanel::OnEnable();
  if (Profile* profile = Profile::Instance()) {
    coinChanged_ = profile->GetPlayerData().OnCoinChanged().Add(this, &MenuHub::RefreshCounters);
  }
  // Coin changes that came while the hub was disabled reached no handler of this hub, so the
  // counters are read afresh.
  RefreshCounters();
}

void MenuHub::OnDisable() {
  coinChanged_.Disconnect();
  VrelGuiPanel::OnDisable();
}

int MenuHub::OpenHub(const GuiMessages& messages) {
  VrelGuiPanel::OnOpened(messages);
  if (!canvasObject) {
    engine::Transform* parent = transform().parent();
    if (parent && parent->parent()) canvasObject = &parent->parent()->gameObject();
  }
  // Opening the hub again would otherwise leave the earlier poll running beside the new one, both
  // watching the same flag.
  StopRoutine(poll_);
  poll_ = StartRoutine(CloudChoicePoll());
  // Has to run before FetchWhenMissing, which reads from the active state of onlineDisable whether
  // levels are missing.
  CheckForOnlineLevels();
  const int state = TutorialState();
  Profile* profile = Profile::Instance();
  if (profile) profile->PopulateOwnedBlobsList();
  FetchWhenMissing();
  SetTutorialEnergy(state);
  RefreshCounters();
  return state;
}

// Refills the blob and then spends one more than the state: state 0 leaves the maximum less 1,
// state 3 the maximum less 4. Starting from the maximum makes the result the same however often
// the hub opens. Outside the range from 0 to inGameStep5 the energy stays as it is.
void MenuHub::SetTutorialEnergy(int tutorialState) {
  BlobStruct* blob = menu_player::SelectedBlob();
  if (!blob || tutorialState < 0 || tutorialState > static_cast<int>(TutorailStates::inGameStep5)) return;
  blob->SetToMaxEnergy();
  // A spend beyond the maximum is refused and leaves the blob full.
  blob->DecreaseEnergy(tutorialState + 1);
}

void MenuHub::RefreshCounters() {
  Profile* profile = Profile::Instance();
  if (!profile) return;
  if (coins) coins->SetText(std::to_string(profile->GetPlayerData().coin()));
  if (stars) {
    // The recount comes before the read of the stars field below, and is skipped on a hub without
    // a star counter.
    profile->CalcualteStartsAllWorld();
    stars->SetText(std::to_string(profile->GetPlayerData().stars));
  }
}

void MenuHub::ShowBlob() {
  if (!blobSpot) return;
  // Figures from an earlier call go first, so that repeated calls do not pile up blobs on the
  // spot.
  for (engine::Transform* child : blobSpot->transform().children()) engine::Destroy(&child->gameObject());
  MenuBlobFigure::Create(*blobSpot, menu_player::SelectedRecipe(), 280)->ChangeState(MenuBlobMood::Happy);
}

void MenuHub::CheckForOnlineLevels() {
  // An empty function counts as no levels; the first test also keeps it from being called, which
  // would throw.
  const bool present = onlineLevelsPresent && onlineLevelsPresent();
  if (onlineButton) onlineButton->SetActive(present);
  if (onlineDisable) onlineDisable->SetActive(!present);
}

void MenuHub::FetchWhenMissing() {
  // The disabled look being visible stands for missing lists, so a hidden hub or one that already
  // shows the online button sends no request.
  if (onlineDisable && onlineDisable->activeInHierarchy() && TimeManager::IsInternetReachable() && getOnlineLevels) {
    getOnlineLevels();
  }
}

// Looks once a second for a finished sync that needs the player's choice. The first one found ends
// the routine, and the next OpenHub starts a new one.
engine::Routine MenuHub::CloudChoicePoll() {
  while (true) {
    Profile* profile = Profile::Instance();
    if (profile && profile->GetPlayerData().cloudPopupstruct.synced) {
      CloudPopupStruct& pending = profile->GetPlayerData().cloudPopupstruct;
      // Written through the reference into the player data, so a later poll does not open the
      // popup again for the same sync.
      pending.synced = false;
      if (GuiPanelManager* manager = GuiPanelManager::Instance()) {
        manager->OpenPopup(ScreenIds::kCloudPopup, ValueTable{{"local", pending.message.local},
                                                             {"cloud", pending.message.cloud},
                                                             {"data", pending.message.data}});
      }
      co_return;
    }
    // Hands control back between two looks; without a wait here the loop would block the thread.
    co_await engine::Seconds{1};
  }
}

void MenuHub::OnApplicationPause(bool paused) {
  if (!paused && gameObject().activeInHierarchy()) StartRoutine(RefetchAfterResume());
}

engine::Routine MenuHub::RefetchAfterResume() {
  co_await engine::Seconds{0.5f};
  FetchWhenMissing();
}

void MenuHub::Play() {
  const int state = TutorialState();
  // States up to and including inGameStep5 go on below, where the state serves as an index into
  // the first world's levels.
  if (state > static_cast<int>(TutorailStates::inGameStep5)) return Open(ScreenIds::kLevelPackSelectorPanel);
  if (TrelmUtil* bridge = TrelmUtil::Instance()) {
    bridge->TEATutorialAction(3, "3_点击开始");
    if (state == 0) bridge->SendDataToTrelmBI("login", "guide_begin");
  }
  ConfigDatabase* config = ConfigDatabase::Instance();
  // Null stands for both a missing database and one without worlds, so the single test below
  // covers either case.
  const std::vector<std::string>* names = config && !config->Levels().empty() ? &config->Levels()[0].LevelNames() : nullptr;
  if (!names || state >= static_cast<int>(names->size())) {
    engine::Log::Error("No tutorial level ", state + 1, " in the first world; the world selector opens instead");
    return Open(ScreenIds::kLevelPackSelectorPanel);
  }
  // The index counts from 0 and the level number from 1: state 0 loads the first name as level 1,
  // state 4 the fifth name as level 5.
  LevelLoader::LoadLevel(LevelButtonManager::LevelName((*names)[static_cast<std::size_t>(state)]), state + 1, 0, false);
}

void MenuHub::OpenLab() { TutorialOver() ? Open(ScreenIds::kLaborContainer) : FinishTutorialFirst(); }

void MenuHub::OpenOnline() { TutorialOver() ? Open(ScreenIds::kOnlineLevelsPanel) : FinishTutorialFirst(); }

void MenuHub::OpenOnlineAndMake() { TutorialOver() ? Open(ScreenIds::kOnlineAndMake) : FinishTutorialFirst(); }

void MenuHub::OpenEditor() {
  GuiPanelManager* manager = GuiPanelManager::Instance();
  if (!manager) return;
  // An empty stored nickname leads to the name popup in place of the level list.
  if (engine::PlayerPrefs::GetString(menu_ids::kNickName).empty()) {
    manager->OpenPopup(ScreenIds::kInputNamePopup);
  } else {
    manager->OnButtonOpensPanel(ScreenIds::kOwnLevelsPanel);
    manager->OpenPanel(ScreenIds::kOwnLevelsPanel);
  }
}

void MenuHub::OpenShopPopup(int type) { menu_navigation::OpenShop(type); }

void MenuHub::OpenOptions() { Open(ScreenIds::kOptionsPanel); }

void MenuHub::CloudSave() {
  if (!TimeManager::IsInternetReachable()) return;
  GuiPanelManager* manager = GuiPanelManager::Instance();
  game::CloudSave* cloud = PluginManager::cloudSave();
  if (!cloud) {
    if (manager) manager->OpenMessagePopup(MenuArt::Text("ID_CLOUD_NOT_AVAILABLE"), true);
    return;
  }
  const bool supported = cloud->IsCloudSaveSupported();
  if (!supported) return;
  if (manager && manager->GetTopPopup() == ScreenIds::kMessagePopup) manager->CloseTopPopup();
  Profile* profile = Profile::Instance();
  if (!profile) return;
  PlayerData& data = profile->GetPlayerData();
  // The unsupported case has returned above, so this stores true: a manual sync also turns
  // automatic syncing on. The flag is set before CloudSync and Save, so both run with it in place.
  data.autoSyncEnabled = supported;
  data.CloudSync();
  data.Save(false);
}

void MenuHub::Quit() { engine::Application::Quit(); }

}  // namespace game
