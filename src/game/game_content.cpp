#include "game/game_content.h"

#include "engine/net/reachability.h"
#include "engine/net/task_pool.h"
#include "engine/net/udp_socket.h"

#include "game/foundation/audio_config_database.h"
#include "game/foundation/blob_select_popup.h"
#include "game/foundation/font_manager.h"
#include "game/foundation/game_scenes.h"
#include "game/foundation/loading_scene.h"
#include "game/foundation/localization_manager.h"
#include "game/foundation/message_popup_controller.h"
#include "game/foundation/messenger.h"
#include "game/foundation/sound_manager.h"
#include "game/foundation/splash_controller.h"
#include "game/foundation/transition_effect_handler.h"
#include "game/foundation/vrel_panel_manager_base.h"
#include "game/player/time_manager.h"

namespace game {

std::span<const std::string_view> SceneNames() {
  static constexpr std::string_view kNames[] = {"splash", "mainMenu", "loadingScene", "Game"};
  return kNames;
}

void RegisterGameContent() {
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
  VrelPanelManagerBase::RegisterTemplates();
  SplashController::RegisterScene();
  LoadingScene::RegisterScene();
  GameScenes::RegisterMainMenu();
  GameScenes::RegisterGame();
}

void ConnectNetwork() {
  TimeManager::SetUdpExchange([](const std::string& host, std::uint16_t port, std::vector<std::uint8_t> request,
                                 double timeoutSeconds, TimeManager::AnswerCallback onAnswer) {
    if (engine::Reachability::isForcedOffline()) {
      onAnswer(std::nullopt);
      return;
    }
    engine::UdpSocket::Exchange(engine::TaskPool::Current(), host, port, std::move(request), timeoutSeconds,
                                [onAnswer = std::move(onAnswer)](engine::UdpResult result) {
                                  if (result.ok()) {
                                    onAnswer(std::move(result.bytes));
                                  } else {
                                    onAnswer(std::nullopt);
                                  }
                                });
  });
  TimeManager::SetReachability(
      [] { return engine::Reachability::internetReachability() != engine::NetworkReachability::NotReachable; });
}

}  // namespace game
