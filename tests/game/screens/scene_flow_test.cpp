#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/storage/player_prefs.h"
#include "game/foundation/messenger.h"
#include "game/game_content.h"
#include "game/level/level_loader.h"
#include "game/player/protected_player_prefs.h"
#include "game/services/service_event_log.h"
#include "support/test_engine.h"

using engine::SceneManager;
using game::Messenger;

namespace {

// The road into a level: splash, the menu, the launcher behind the ink, the
// loading scene's three seconds, and the level scene with its message.
TEST(SceneFlowTest, FromTheSplashThroughTheLoadingSceneIntoALevel) {
  testing_support::TestEngine t({.video = engine::EngineConfig::Video::Offscreen, .width = 320, .height = 180});
  game::RegisterGameContent();
  t.RegisterScene("mainMenu", [] {});
  t.RegisterScene("Game", [] {});
  t.LoadScene("splash");
  t.StepSeconds(2.1);
  ASSERT_EQ(SceneManager::GetActiveScene().name(), "mainMenu");

  EXPECT_TRUE(game::LevelLoader::LoadLevel("3", 3, 2, true));
  // Asked again while the ink flows: refused, and nothing more is posted.
  EXPECT_FALSE(game::LevelLoader::LoadLevel("4", 4, 2, true));
  EXPECT_EQ(game::ProtectedPlayerPrefs::GetInt("lastPlayedWorld", -1), 2);
  t.StepSeconds(1.0);
  ASSERT_EQ(SceneManager::GetActiveScene().name(), "loadingScene");
  t.StepSeconds(2.5);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "loadingScene");  // three seconds at least
  t.StepSeconds(0.7);
  ASSERT_EQ(SceneManager::GetActiveScene().name(), "Game");

  auto levels = Messenger::Instance()->ReceiveMessage("Level");
  ASSERT_EQ(levels.size(), 1u);
  EXPECT_EQ(levels[0].GetString("ActualLevel"), "3");
  EXPECT_EQ(levels[0].Get<int>("Author"), 3);
  EXPECT_EQ(levels[0].Get<bool>("EditorMode"), false);

  std::ifstream log(t.dataDir() / game::ServiceEventLog::kFileName);
  std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("trelm_levelLoad"), std::string::npos);
  EXPECT_NE(text.find("\"World3\""), std::string::npos);
  EXPECT_NE(text.find("game_boot"), std::string::npos);
}

}  // namespace

#include "game/foundation/sound_manager.h"
#include "game/level/game_state_controller.h"
#include "game/level/level_manager.h"

namespace {

// Started on their own, the menu and level scenes make the run's objects,
// their screens' canvas, and (the menu) its music.
TEST(SceneFlowTest, TheMenuAndLevelScenesStandOnTheirOwn) {
  testing_support::TestEngine t({.video = engine::EngineConfig::Video::Offscreen, .width = 320, .height = 180});
  game::RegisterGameContent();
  t.LoadScene("mainMenu");
  t.Step(3);
  EXPECT_NE(engine::GameObject::FindWithTag("MainCanvas"), nullptr);
  ASSERT_NE(game::SoundManager::Instance(), nullptr);
  EXPECT_NE(game::SoundManager::Instance()->GetAudiosource(game::SoundManager::BG_MUSIC), nullptr);

  Messenger::Instance()->SendDefaultMessage("Level", {{"ActualLevel", std::string("mine")}, {"EditorMode", true}});
  t.LoadScene("Game");
  t.Step(3);
  ASSERT_NE(game::LevelManager::Instance(), nullptr);
  EXPECT_EQ(game::LevelManager::Instance()->ActualLevel().levelName, "mine");
  EXPECT_EQ(game::GameStateController::Instance()->sceneMode(), game::SceneMode::Edit);
  EXPECT_NE(engine::GameObject::FindWithTag("MainCanvas"), nullptr);
}

}  // namespace

#include "engine/assets/resources.h"
#include "engine/ui/rect_transform.h"
#include "game/foundation/gui_panel_manager.h"
#include "game/foundation/screen_template.h"
#include "game/foundation/transition_effect_handler.h"
#include "game/foundation/vrel_gui_panel.h"

namespace {

// The level scene without a "Level" message opens the editor, which hides
// the run's screens: these tests look at a level being played.
void PlayALevelNext() {
  Messenger::Instance()->SendDefaultMessage("Level", {{"ActualLevel", std::string("Flat")}, {"EditorMode", false}});
}

// Game panels with nothing on them, under these ids.
void RegisterPlainPanels(std::initializer_list<const char*> ids) {
  for (const char* id : ids) {
    engine::Resources::RegisterTemplate(id, [id] {
      engine::ui::RectTransform* root = game::ScreenTemplate::PanelRoot(id, "");
      game::ScreenTemplate::Attach(*root, *root->gameObject().AddComponent<game::VrelGuiPanel>());
      return &root->gameObject();
    });
  }
}

// The road back: a level scene's screen posts {"LevelToLoad": "mainMenu"} and
// a "GUI" message; the loading scene takes the first and the menu's manager
// opens the panel the second names.
TEST(SceneFlowTest, BackFromALevelTheMenuOpensThePanelTheGuiMessageNames) {
  testing_support::TestEngine t({.video = engine::EngineConfig::Video::Offscreen, .width = 320, .height = 180});
  game::RegisterGameContent();
  RegisterPlainPanels({"Main Menu panel", "LevelSelectorPanel"});
  PlayALevelNext();
  t.LoadScene("Game");
  t.Step(3);
  Messenger::Instance()->SendMessageToNextScene({{"LevelToLoad", std::string("mainMenu")}});
  Messenger::Instance()->SendDefaultMessage("GUI", {{"OpenPanel", std::string("LevelSelectorPanel")}});
  EXPECT_TRUE(game::TransitionEffectHandler::LoadSceneWithTransition("loadingScene"));
  t.StepSeconds(4.5);
  ASSERT_EQ(SceneManager::GetActiveScene().name(), "mainMenu");
  t.Step(3);
  ASSERT_NE(game::GuiPanelManager::Instance(), nullptr);
  EXPECT_EQ(game::GuiPanelManager::Instance()->GetCurrentlyOpenPanelID(), "LevelSelectorPanel");
}

}  // namespace

#include "engine/codec/image.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/foundation/audio_config_database.h"
#include "game/foundation/camera_transitioner.h"
#include "game/foundation/gui_panel_data_container.h"
#include "game/foundation/localization_manager.h"
#include "game/foundation/transition_shaders.h"
#include "game/player/config_database.h"
#include "game/player/profile.h"
#include "game/services/plugin_manager.h"
#include "game/services/trelm_util.h"

namespace {

template <class T>
std::size_t CountOf() {
  return engine::FindObjectsOfType<T>(true).size();
}

// Started with --scene, any scene has every object of the whole run, once,
// and the texts read: the loading word is the English one, not its key.
TEST(SceneFlowTest, EveryScenePlayedOnItsOwnHasTheObjectsOfTheWholeRun) {
  for (const char* scene : {"splash", "mainMenu", "loadingScene", "Game"}) {
    SCOPED_TRACE(scene);
    testing_support::TestEngine t({.video = engine::EngineConfig::Video::Offscreen, .width = 320, .height = 180});
    game::RegisterGameContent();
    t.LoadScene(scene);
    t.Step(3);
    ASSERT_EQ(SceneManager::GetActiveScene().name(), scene);
    EXPECT_EQ(CountOf<Messenger>(), 1u);
    EXPECT_EQ(CountOf<game::LocalizationManager>(), 1u);
    EXPECT_EQ(CountOf<game::AudioConfigDatabase>(), 1u);
    EXPECT_EQ(CountOf<game::SoundManager>(), 1u);
    EXPECT_EQ(CountOf<game::TransitionEffectHandler>(), 1u);
    EXPECT_EQ(CountOf<game::ConfigDatabase>(), 1u);
    EXPECT_EQ(CountOf<game::PluginManager>(), 1u);
    EXPECT_EQ(CountOf<game::TrelmUtil>(), 1u);
    EXPECT_EQ(CountOf<game::Profile>(), 1u);
    EXPECT_EQ(game::LocalizationManager::Instance()->GetString("ID_LOADING").rfind("Key:", 0), std::string::npos);
    if (std::string(scene) == "loadingScene") {
      // Without a "LevelToLoad" the scene heads for the menu and shows its word.
      engine::GameObject* word = t.Find("LoadText");
      ASSERT_NE(word, nullptr);
      EXPECT_TRUE(word->activeInHierarchy());
      EXPECT_EQ(word->GetComponent<engine::ui::Text>()->text(),
                game::LocalizationManager::Instance()->GetString("ID_LOADING"));
    }
    EXPECT_FALSE(t.LogContains("not found in")) << "a text looked up before the texts were read";
  }
}

unsigned Distance(const std::uint8_t* p, engine::Color c) {
  return static_cast<unsigned>(std::abs(p[0] - c.r * 255) + std::abs(p[1] - c.g * 255) + std::abs(p[2] - c.b * 255));
}

// The share of sampled pixels of the frame within 60 of the ink's colour.
double InkedShare(testing_support::TestEngine& t) {
  engine::Graphics::RequestCapture();
  t.Step();
  const engine::Image& frame = engine::Graphics::LastCapture();
  int inked = 0, all = 0;
  for (int y = 0; y < frame.height; y += 5) {
    for (int x = 0; x < frame.width; x += 5, ++all) {
      if (Distance(frame.Pixel(x, y), game::TransitionShaders::inkColor) < 60) ++inked;
    }
  }
  return all ? static_cast<double>(inked) / all : 0;
}

// A panel that closes with the camera transition covers the whole screen,
// its canvas included, in the menu and in the level scene alike.
TEST(SceneFlowTest, ATransitionPanelCoversTheScreenInTheMenuAndTheLevel) {
  for (const char* scene : {"mainMenu", "Game"}) {
    SCOPED_TRACE(scene);
    testing_support::TestEngine t({.video = engine::EngineConfig::Video::Offscreen, .width = 160, .height = 90});
    game::RegisterGameContent();
    RegisterPlainPanels({"Main Menu panel", "Next"});
    // Consent given on an earlier launch: its question would cover the menu.
    engine::PlayerPrefs::SetInt("GDPR_ads_enable", 1);
    if (std::string(scene) == "Game") PlayALevelNext();
    t.LoadScene(scene);
    game::GuiPanelManager* manager = game::GuiPanelManager::Instance();
    ASSERT_NE(manager, nullptr);
    // The level's camera pans over it first and then hands over to the run's
    // own panel, which would take the screen back from the test's.
    for (int frame = 0; std::string(scene) == "Game" && manager->CurrentPanel() != "Ingame Panel"; ++frame) {
      ASSERT_LT(frame, 600) << "the run never began";
      t.Step(1);
    }
    manager->OpenPanel("Main Menu panel");
    t.StepSeconds(1.5);  // the menu's ink has drained and the panel is open

    game::CameraTransitioner* cover = game::CameraTransitioner::Instance();
    ASSERT_NE(cover, nullptr);
    auto* canvas = engine::GameObject::FindWithTag("MainCanvas")->GetComponent<engine::ui::Canvas>();
    EXPECT_EQ(canvas->worldCamera.Get(), cover->gameObject().GetComponent<engine::Camera>()) << "draws the canvas";
    EXPECT_LT(InkedShare(t), 0.01);

    auto* panel = dynamic_cast<game::VrelGuiPanel*>(manager->GetLoadedPanelWithId("Main Menu panel")->panel.Get());
    panel->ButtonActiveTransition();
    manager->OpenPanel("Next");
    t.StepSeconds(0.5);
    engine::Graphics::RequestScreenshot(std::string("camera_transition_half_") + scene + ".png");
    const double halfWay = InkedShare(t);
    EXPECT_GT(halfWay, 0.1);
    EXPECT_LT(halfWay, 0.9);
    t.StepSeconds(0.5);
    EXPECT_GT(InkedShare(t), 0.98) << "covered at the end of the close";
    t.StepSeconds(1.5);
    EXPECT_EQ(manager->CurrentPanel(), "Next");
    EXPECT_LT(InkedShare(t), 0.01) << "and uncovered again";
  }
}

}  // namespace

#include "game/player/blob_struct.h"

namespace {

std::size_t LevelMessages() {
  const auto& messages = Messenger::Instance()->messages();
  return static_cast<std::size_t>(std::count_if(messages.begin(), messages.end(), [](const game::Message& m) {
    return m.type == game::Message::Type::Default && m.id == "Level";
  }));
}

// A caller pays a blob's energy for a start through the launcher, which
// takes it only once the start is accepted: not while the menu's ink drains,
// not while the start's own ink flows, and a blob without energy starts
// nothing.
TEST(SceneFlowTest, AStartIsPaidForOnlyOnceItIsAccepted) {
  testing_support::TestEngine t({.video = engine::EngineConfig::Video::Offscreen, .width = 320, .height = 180});
  game::RegisterGameContent();
  t.RegisterScene("Game", [] {});
  t.LoadScene("mainMenu");
  t.Step(3);
  game::BlobStruct blob, other;
  blob.trialBlob = other.trialBlob = true;
  blob.energy = other.energy = 1;
  auto payWith = [](game::BlobStruct& b) { return [&b] { return b.DecreaseEnergy(1); }; };

  EXPECT_FALSE(game::LevelLoader::CanLoadLevel()) << "the menu's ink still drains";
  EXPECT_FALSE(game::LevelLoader::LoadLevel("3", 3, 0, true, payWith(blob)));
  EXPECT_EQ(blob.energy, 1);
  EXPECT_EQ(LevelMessages(), 0u);

  t.StepSeconds(1.2);
  ASSERT_TRUE(game::LevelLoader::CanLoadLevel());
  EXPECT_TRUE(game::LevelLoader::LoadLevel("3", 3, 0, true, payWith(blob)));
  EXPECT_EQ(blob.energy, 0);
  EXPECT_EQ(LevelMessages(), 1u);
  EXPECT_FALSE(game::LevelLoader::LoadLevel("4", 4, 0, true, payWith(other))) << "the start's own ink flows";
  EXPECT_FALSE(game::LevelLoader::LoadLevel("mine", "OwnLevels Panel", "Ann", false, payWith(other)));
  EXPECT_EQ(other.energy, 1);
  EXPECT_EQ(LevelMessages(), 1u);

  t.StepSeconds(4.5);
  ASSERT_EQ(SceneManager::GetActiveScene().name(), "Game");
  Messenger::Instance()->ReceiveMessage("Level");
  ASSERT_TRUE(game::LevelLoader::CanLoadLevel());
  EXPECT_FALSE(game::LevelLoader::LoadLevel("5", 5, 0, true, payWith(blob))) << "no energy left";
  EXPECT_EQ(LevelMessages(), 0u);
  EXPECT_TRUE(game::LevelLoader::CanLoadLevel()) << "no transition was started";
}

}  // namespace
