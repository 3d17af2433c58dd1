#include "game/screens/game_scenes.h"

#include <string>

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/rect_transform.h"
#include "game/foundation/audio_config_database.h"
#include "game/foundation/audio_peer.h"
#include "game/foundation/menu_music_manager.h"
#include "game/foundation/sound_manager.h"
#include "game/foundation/transition_effect_handler.h"
#include "game/items/level_item_catalogue.h"
#include "game/level/game_state_controller.h"
#include "game/level/level_manager.h"
#include "game/menus/menu_screens.h"
#include "game/player/config_database.h"
#include "game/player/profile.h"
#include "game/screens/backdrop.h"
#include "game/screens/vrel_ingame_panel_manager.h"
#include "game/screens/vrel_panel_manager.h"
#include "game/services/plugin_manager.h"
#include "game/services/trelm_util.h"

namespace game {
namespace {

using engine::ui::RectTransform;

/// The scene's "MainCanvas" (the ink transition switches its input) with the
/// panel and popup roots under it, and the panel manager on them.
template <class Manager>
Manager* BuildScreens(const std::string& firstPanel) {
  engine::ui::Canvas* canvas = engine::ui::DefaultControls::CreateCanvas("MainCanvas");
  canvas->gameObject().SetTag("MainCanvas");
  RectTransform& root = canvas->rectTransform();
  Backdrop::BuildSky(root);
  RectTransform* panels = RectTransform::Create("Panels", &root);
  panels->StretchToParent();
  RectTransform* popups = RectTransform::Create("Popups", &root);
  popups->StretchToParent();
  auto* manager = engine::GameObject::Create("GuiManager")->AddComponent<Manager>();
  manager->panelRoot = panels;
  manager->popupRoot = popups;
  manager->initiallyOpen = {firstPanel};
  return manager;
}

}  // namespace

void GameScenes::EnsurePersistentObjects() {
  if (!engine::FindObjectOfType<AudioConfigDatabase>(true)) engine::Resources::Instantiate("AudioConfigDatabase");
  if (!engine::FindObjectOfType<SoundManager>(true)) engine::Resources::Instantiate("SoundManager");
  if (!engine::FindObjectOfType<TransitionEffectHandler>(true)) engine::Resources::Instantiate("TransitionEffectHandler");
  if (!engine::FindObjectOfType<ConfigDatabase>(true)) {
    engine::GameObject::Create("ConfigDatabase")->AddComponent<ConfigDatabase>();
  }
  if (!engine::GameObject::Find("PluginManager")) {
    engine::GameObject* services = engine::GameObject::Create("PluginManager");
    Profile::ConnectServices(*services->AddComponent<PluginManager>());
    services->AddComponent<TrelmUtil>();
  }
  if (!engine::FindObjectOfType<Profile>(true)) engine::GameObject::Create("Profile")->AddComponent<Profile>();
}

void GameScenes::RegisterMainMenu() {
  engine::SceneManager::Register("mainMenu", [] {
    EnsurePersistentObjects();
    auto* screens = BuildScreens<VrelPanelManager>("Main Menu panel");
    MenuScreens::BuildMenuScene(*screens->panelRoot);
    engine::GameObject* music = engine::GameObject::Create("Music");
    music->AddComponent<AudioPeer>();
    music->AddComponent<MenuMusicManager>();
  });
}

void GameScenes::RegisterGame() {
  engine::SceneManager::Register("Game", [] {
    EnsurePersistentObjects();
    BuildScreens<VrelIngamePanelManager>("");
    engine::GameObject::Create("GameStateController")->AddComponent<GameStateController>();
    auto* levelManager = engine::GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    levelManager->RegisterCatalogue(LevelItemCatalogue());
    engine::GameObject::Create("Music")->AddComponent<AudioPeer>();
  });
}

}  // namespace game
