#include <gtest/gtest.h>

#include "engine/codec/image.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/render/graphics.h"
#include "engine/ui/default_controls.h"
#include "game/foundation/localization_manager.h"
#include "game/foundation/palette.h"
#include "game/game_content.h"
#include "game/player/profile.h"
#include "game/services/plugin_manager.h"
#include "support/test_engine.h"

namespace {

// The app's first scene, as the game registers it: the objects of the whole
// run come up, the logo and then the mascot show, and the menu follows.
TEST(SplashSceneTest, TheEntrySceneBringsUpTheRunsObjectsAndReachesTheMenu) {
  testing_support::TestEngine t({.video = engine::EngineConfig::Video::Offscreen, .width = 640, .height = 360});
  game::RegisterGameContent();
  t.RegisterScene("mainMenu", [] {});
  t.LoadScene("splash");
  t.Step();
  EXPECT_NE(game::Profile::Instance(), nullptr);
  EXPECT_NE(engine::GameObject::Find("PluginManager"), nullptr);
  EXPECT_NE(game::LocalizationManager::Instance(), nullptr);
  EXPECT_EQ(engine::ui::DefaultControls::Style().panel, game::Palette::panel) << "the game's look";

  for (double at : {0.5, 1.6}) {
    t.StepSeconds(at - (at > 1 ? 0.5 : 0));
    engine::Graphics::RequestCapture();
    t.Step();
    engine::Image frame = engine::Graphics::LastCapture();
    ASSERT_FALSE(frame.IsEmpty());
    engine::WritePngFile(frame, at < 1 ? "splash_logo.png" : "splash_mascot.png");
  }
  t.StepSeconds(0.6);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "mainMenu");
  // The objects of the whole run stay.
  EXPECT_NE(game::Profile::Instance(), nullptr);
  EXPECT_NE(engine::GameObject::Find("PluginManager"), nullptr);
}

}  // namespace
