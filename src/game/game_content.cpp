/*
 * Ties the game's parts to the engine: it lists the scene names, registers templates and scenes,
 * and links the clock to the network. RegisterGameContent sets the control style and starts the
 * clock first, then registers the templates, and the scenes last. ConnectNetwork is a separate
 * step that RegisterGameContent does not call. ShareFacts gathers what the share card shows from
 * the level manager, the config and the stored preferences, and is passed on as a function.
 */
#include "game/game_content.h"

#include "engine/assets/resources.h"
#include "engine/net/reachability.h"
#include "engine/net/task_pool.h"
#include "engine/net/udp_socket.h"
#include "engine/ui/default_controls.h"

#include "game/editor/level_editor_layout.h"
#include "game/foundation/audio_config_database.h"
#include "game/foundation/font_manager.h"
#include "game/foundation/localization_manager.h"
#include "game/foundation/message_popup_controller.h"
#include "game/foundation/messenger.h"
#include "game/foundation/palette.h"
#include "game/foundation/sound_manager.h"
#include "game/foundation/transition_effect_handler.h"
#include "game/foundation/vrel_panel_manager_base.h"
#include "game/items/level_item_catalogue.h"
#include "game/lab/blob_holder.h"
#include "game/lab/container_panel.h"
#include "game/lab/energy_popup_controller.h"
#include "game/lab/labor_panel.h"
#include "game/lab/recipe_trail.h"
#include "game/lab/ui_character_controller.h"
#include "game/level/game_state_controller.h"
#include "game/level/level_loader.h"
#include "game/level/level_manager.h"
#include "game/menus/menu_screens.h"
#include "game/menus/options_panel_controller.h"
#include "game/menus/premium_popup_controller.h"
#include "game/menus/shop_popup_panel.h"
#include "game/online/online_level_manager.h"
#include "game/online/online_screens.h"
#include "game/online/upload_level.h"
#include "game/player/config_database.h"
#include "game/player/profile.h"
#include "game/player/protected_player_prefs.h"
#include "game/player/time_manager.h"
#include "game/run/back_ground_manager.h"
#include "game/run/blob_template.h"
#include "game/run/check_point.h"
#include "game/run/splatter_object.h"
#include "game/run/tutorial_controller.h"
#include "game/screens/blob_select_popup.h"
#include "game/screens/game_logo.h"
#include "game/screens/game_scenes.h"
#include "game/screens/ingame_panel_controller.h"
#include "game/screens/loading_scene.h"
#include "game/screens/pause_panel_controller.h"
#include "game/screens/splash_controller.h"
#include "game/screens/tutorial_popup.h"
#include "game/services/more_games_panel_controller.h"
#include "game/services/redeem_code_popup_controller.h"
#include "game/services/share_popup_controller.h"

namespace game {
namespace {

// The share card's facts: the actual level, the last played world and the tries.
ShareCardFacts ShareFacts() {
  // The level manager and the config may both be absent. The facts they would fill then keep their
  // defaults, so the card can be asked for in a scene without a level.
  ShareCardFacts facts;
  std::string levelName;
  if (LevelManager* levels = LevelManager::Instance()) {
    facts.levelNumber = levels->ActualLevel().levelNumber;
    levelName = levels->ActualLevel().levelName;
  }
  // The stored index is checked at both ends before it is used, because the config may hold fewer
  // worlds than the index expects. With five worlds, 0 to 4 pass, while -1 or 5 leaves
  // worldNameKey as it was.
  const int world = ProtectedPlayerPrefs::GetInt(LevelLoader::kLastPlayedWorldKey, 0);
  if (ConfigDatabase* config = ConfigDatabase::Instance();
      config && world >= 0 && world < static_cast<int>(config->Levels().size())) {
    facts.worldNameKey = config->Levels()[static_cast<std::size_t>(world)].WorldName();
  }
  // The count is stored per level, under the level's name followed by kTryKey. The 1 is the
  // fallback for a level without a stored count, so the card then speaks of a first try.
  facts.tries = ProtectedPlayerPrefs::GetInt(levelName + GameStateController::kTryKey, 1);
  return facts;
}

}  // namespace

// The array is static and constant, so the span stays valid after the return and needs no engine.
// Nothing ties the five names to the five scene registrations at the end of RegisterGameContent: a
// scene added or renamed there must be changed here too, with the entry scene kept first.
std::span<const std::string_view> SceneNames() {
  static constexpr std::string_view kNames[] = {"splash", "mainMenu", "loadingScene", "Game", UploadLevel::kSceneName};
  return kNames;
}

void RegisterGameContent() {
  // The engine's ready-made controls in the game's colours.
  engine::ui::DefaultControls::SetStyle(Palette::ControlStyle());
  // The game clock takes the device time before the first scene loads.
  TimeManager::Initialize();
  // Scenes and templates register here as the game's subsystems arrive.
  Messenger::RegisterTemplate();
  LocalizationManager::RegisterTemplate();
  AudioConfigDatabase::RegisterTemplate();
  SoundManager::RegisterTemplate();
  TransitionEffectHandler::RegisterTemplate();
  FontManager::RegisterTemplate();
  MessagePopupController::RegisterTemplate();
  BlobSelectPopup::RegisterTemplate();
  UICharacterController::RegisterTemplates();
  RecipeTrail::RegisterTemplates();
  BlobHolder::RegisterTemplate();
  LaborPanel::RegisterTemplate();
  ContainerPanel::RegisterTemplate();
  EnergyPopupController::RegisterTemplate();
  VrelPanelManagerBase::RegisterTemplates();
  TutorialPopup::RegisterTemplate();
  ShopPopupPanel::RegisterTemplate();
  OptionsPanelController::RegisterTemplate();
  PremiumPopupController::RegisterTemplate();
  RedeemCodePopupController::RegisterTemplate();
  // ShareFacts is passed uncalled, so the level, world and tries are read when the popup asks for
  // them. Calling it here would freeze values from before the first scene is even registered.
  SharePopupController::RegisterTemplate(ShareFacts, [](engine::ui::RectTransform& parent) { GameLogo::BuildLogo(parent); });
  MoreGamesPanelController::RegisterTemplate();
  MenuScreens::RegisterTemplates();
  IngamePanelController::RegisterTemplate();
  IntroAnimationPanel::RegisterTemplate();
  PausePanelController::RegisterTemplate();
  RegisterItemTemplates();
  BlobTemplate::Register();
  SplatterObject::RegisterTemplate();
  BackGroundManager::RegisterTemplate();
  engine::Resources::RegisterTemplate(ItemTemplatePath("Checkpoint"), CheckPoint::BuildTemplate);
  TutorialController::RegisterTemplates();
  OnlineLevelManager::RegisterTemplate();
  LevelEditorLayout::RegisterTemplate();
  OnlineScreens::RegisterTemplates();
  SplashController::RegisterScene();
  LoadingScene::RegisterScene();
  GameScenes::RegisterMainMenu();
  GameScenes::RegisterGame();
  // The upload scene also receives a function rather than a result: EnsurePersistentObjects does
  // not run during registration.
  UploadLevel::RegisterScene(GameScenes::EnsurePersistentObjects);
}

// Selects the stored server first, then installs the two callbacks through which the clock reaches
// the network. A program that calls only RegisterGameContent gets neither of them from here.
void ConnectNetwork() {
  TimeManager::UseStoredServer();
  // The task pool is looked up inside the lambda, so an exchange runs on the pool that is current
  // when it starts, not on the one current at this call. The request and the answer callback
  // belong to the lambda's own parameters and are moved onward without a copy.
  TimeManager::SetUdpExchange([](const std::string& host, std::uint16_t port, std::vector<std::uint8_t> request,
                                 double timeoutSeconds, TimeManager::AnswerCallback onAnswer) {
    engine::UdpSocket::Exchange(engine::TaskPool::Current(), host, port, std::move(request), timeoutSeconds,
                                std::move(onAnswer));
  });
  // The state is asked anew on each call, so a connection lost or regained later is noticed. Any
  // kind of connection counts, since the only state refused is NotReachable.
  TimeManager::SetReachability(
      [] { return engine::Reachability::internetReachability() != engine::NetworkReachability::NotReachable; });
}

}  // namespace game
