#include "game/screens/game_scenes.h"

#include <optional>
#include <string>

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/application.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/rect_transform.h"
#include "game/foundation/audio_config_database.h"
#include "game/foundation/audio_peer.h"
#include "game/foundation/camera_transitioner.h"
#include "game/foundation/gui_camera.h"
#include "game/foundation/gui_panel_manager.h"
#include "game/foundation/gui_panel_id.h"
#include "game/foundation/localization_manager.h"
#include "game/foundation/messenger.h"
#include "game/foundation/menu_music_manager.h"
#include "game/foundation/scene_names.h"
#include "game/foundation/sound_manager.h"
#include "game/foundation/transition_effect_handler.h"
#include "game/items/level_frame.h"
#include "game/items/level_item_catalogue.h"
#include "game/level/game_state_controller.h"
#include "game/level/level_manager.h"
#include "game/menus/menu_screens.h"
#include "game/menus/shop_popup_panel.h"
#include "game/online/online_level_manager.h"
#include "game/player/config_database.h"
#include "game/player/profile.h"
#include "game/items/game_play_modifier_pick_up.h"
#include "game/items/spike_kill_on_contact.h"
#include "game/run/back_ground_manager.h"
#include "game/run/camera_follow_target.h"
#include "game/run/character_handler.h"
#include "game/run/final_point.h"
#include "game/run/set_background_music.h"
#include "game/run/splatter_handler.h"
#include "game/run/input_manager.h"
#include "game/screens/backdrop.h"
#include "game/screens/ingame_hud_layout.h"
#include "game/screens/ingame_panel_controller.h"
#include "game/screens/vrel_ingame_panel_manager.h"
#include "game/screens/vrel_panel_manager.h"
#include "game/services/gdpr.h"
#include "game/services/plugin_manager.h"
#include "game/services/trelm_util.h"

namespace game {
namespace {

using engine::ui::RectTransform;

// Over any other camera of the scene.
constexpr float kGuiCameraDepth = 10;
// The level scene's sky, behind its items, until the run's backgrounds come.
constexpr engine::Color kLevelSky = engine::Color::FromHex(0x9ED8F5);
// Where a level's camera starts: the editor's first view of a level.
constexpr engine::Vec3 kLevelCameraStart{11, 10, -10};
constexpr float kLevelCameraSize = 12;

/// The scene's "MainCanvas" (the ink transition switches its input) with the
/// panel and popup roots under it, and the panel manager on them. The canvas
/// is drawn by the UI's camera, whose transitioner covers it when a panel
/// opens or closes with the camera transition. Over a world (the level
/// scene) that camera is the world's main camera too, the level's sky its
/// background: it draws the level, the canvas over it, and a transition
/// covers both.
template <class Manager>
Manager* BuildScreens(const std::string& firstPanel, bool overWorld) {
  engine::GameObject* uiCamera = engine::GameObject::Create(overWorld ? "Main Camera" : "GuiCamera");
  auto* camera = uiCamera->AddComponent<engine::Camera>();
  if (overWorld) {
    uiCamera->SetTag("MainCamera");
    uiCamera->transform().SetPosition(kLevelCameraStart);
    camera->SetOrthographicSize(kLevelCameraSize);
    camera->SetBackgroundColor(kLevelSky);
  } else {
    camera->SetCullingMask(0);  // only its canvas
    camera->SetDepth(kGuiCameraDepth);
  }
  uiCamera->AddComponent<GuiCamera>();
  uiCamera->AddComponent<CameraTransitioner>();
  engine::ui::Canvas* canvas = engine::ui::DefaultControls::CreateCanvas("MainCanvas");
  canvas->renderMode = engine::ui::Canvas::RenderMode::ScreenSpaceCamera;
  canvas->worldCamera = camera;
  canvas->gameObject().SetTag(TransitionEffectHandler::kMainCanvasTag);
  RectTransform& root = canvas->rectTransform();
  if (!overWorld) Backdrop::BuildSky(root);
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
  Messenger::Instance();
  LocalizationManager::Instance();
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
  if (!engine::FindObjectOfType<Profile>(true)) {
    ShopPopupPanel::ConnectProfile(*engine::GameObject::Create("Profile")->AddComponent<Profile>());
  }
}

void GameScenes::RegisterMainMenu() {
  engine::SceneManager::Register(SceneNames::kMainMenu, [] {
    EnsurePersistentObjects();
    // The one client of the level server lives from the first menu on; it
    // fetches the lists as it wakes, before the hubs look at them.
    if (!OnlineLevelManager::Instance()) engine::Resources::Instantiate(OnlineLevelManager::kTemplateName);
    engine::Application::SetTargetFrameRate(60);
    engine::Application::SetVSyncCount(0);
    auto* screens = BuildScreens<VrelPanelManager>(ScreenIds::kMainMenuPanel, false);
    MenuScreens::BuildMenuScene(*screens->panelRoot);
    // Consent is asked over the menus, once per run; the first one lives on.
    if (!GDPR::Instance()) engine::GameObject::Create("GDPR")->AddComponent<GDPR>();
    engine::GameObject* music = engine::GameObject::Create("Music");
    music->AddComponent<AudioPeer>();
    music->AddComponent<MenuMusicManager>();
  });
}

void GameScenes::RegisterGame() {
  engine::SceneManager::Register(SceneNames::kGame, [] {
    EnsurePersistentObjects();
    auto* screens = BuildScreens<VrelIngamePanelManager>(IntroAnimationPanel::kId, true);
    // The HUD lies over the level and under the run's panels.
    if (engine::ui::RectTransform* canvas = screens->panelRoot->parentRect()) IngameHudLayout::Build(*canvas);
    // The world's camera follows the blob; the screens' canvas stays drawn over it.
    engine::GameObject::Find("Main Camera")->AddComponent<CameraFollowTarget>();
    engine::GameObject::Create("GameStateController")->AddComponent<GameStateController>();
    auto* levelManager = engine::GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    levelManager->RegisterCatalogue(LevelItemCatalogue());
    engine::GameObject* run = engine::GameObject::Create("CharacterHandler");
    run->AddComponent<CharacterHandler>();
    run->AddComponent<InputManager>();
    BuildLevelFrame(*levelManager);
    FinalPoint::Equip(*levelManager->FinalPoint());
    // The level's colour index names one of the configured background colours.
    levelManager->ActualLevel().colorLookup = [](int index) -> std::optional<engine::Color> {
      const ConfigDatabase* config = ConfigDatabase::Instance();
      if (!config || index < 0 || index >= static_cast<int>(config->bgColors.size())) return std::nullopt;
      return config->bgColors[static_cast<std::size_t>(index)].color;
    };
    engine::GameObject* music = engine::GameObject::Create("Music");
    music->AddComponent<AudioPeer>();
    music->AddComponent<SetBackgroundMusic>();
    engine::GameObject::Create("Background")->AddComponent<BackGroundManager>();
    auto* paint = engine::GameObject::Create("SplatterHandler")->AddComponent<SplatterHandler>();
    paint->takesNoPaint = [](const engine::GameObject& o) { return o.GetComponentInParent<GamePlayModifierPickUp>() != nullptr; };
    paint->paintStaysInPlace = [](const engine::GameObject& o) { return o.GetComponentInParent<SpikeKillOnContact>() != nullptr; };
  });
}

}  // namespace game
