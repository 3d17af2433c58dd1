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
#include "game/lab/labor_panel.h"
#include "game/menus/options_panel_controller.h"
#include "game/menus/premium_popup_controller.h"
#include "game/menus/shop_popup_panel.h"
#include "game/online/online_level_manager.h"
#include "game/player/profile.h"
#include "game/player/time_manager.h"
#include "game/run/blob_template.h"
#include "game/run/check_point.h"
#include "game/run/tutorial_controller.h"
#include "game/screens/blob_select_popup.h"
#include "game/screens/game_scenes.h"
#include "game/screens/loading_scene.h"
#include "game/screens/splash_controller.h"
#include "game/screens/tutorial_popup.h"

namespace game {

std::span<const std::string_view> SceneNames() {
  static constexpr std::string_view kNames[] = {"splash", "mainMenu", "loadingScene", "Game"};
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
  BlobHolder::RegisterTemplate();
  LaborPanel::RegisterTemplate();
  ContainerPanel::RegisterTemplate();
  VrelPanelManagerBase::RegisterTemplates();
  TutorialPopup::RegisterTemplate();
  ShopPopupPanel::RegisterTemplate();
  OptionsPanelController::RegisterTemplate();
  PremiumPopupController::RegisterTemplate();
  RegisterItemTemplates();
  BlobTemplate::Register();
  engine::Resources::RegisterTemplate(ItemTemplatePath("Checkpoint"), CheckPoint::BuildTemplate);
  TutorialController::RegisterTemplates();
  OnlineLevelManager::RegisterTemplate();
  LevelEditorLayout::RegisterTemplate();
  SplashController::RegisterScene();
  LoadingScene::RegisterScene();
  GameScenes::RegisterMainMenu();
  GameScenes::RegisterGame();
}

void ConnectNetwork() {
  TimeManager::UseStoredServer();
  TimeManager::SetUdpExchange([](const std::string& host, std::uint16_t port, std::vector<std::uint8_t> request,
                                 double timeoutSeconds, TimeManager::AnswerCallback onAnswer) {
    engine::UdpSocket::Exchange(engine::TaskPool::Current(), host, port, std::move(request), timeoutSeconds,
                                std::move(onAnswer));
  });
  TimeManager::SetReachability(
      [] { return engine::Reachability::internetReachability() != engine::NetworkReachability::NotReachable; });
}

}  // namespace game
