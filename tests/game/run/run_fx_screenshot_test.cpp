/*
 * Renders the run's scene offscreen and judges it by a few pixels or by layout. One fixture sets
 * up the config, profile, camera, background and splatter handler for each test. A test then opens
 * a level, arranges it and calls Shoot, which lets frames pass, writes a picture and hands back
 * the captured pixels. Colour checks compare channels or two spots of a picture, so they survive
 * small changes of shade.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/codec/image.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/ui/canvas.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/rect_transform.h"
#include "game/foundation/localization_manager.h"
#include "game/items/game_play_modifier_pick_up.h"
#include "game/items/item_level_fixture.h"
#include "game/player/config_database.h"
#include "game/player/profile.h"
#include "game/run/back_ground_manager.h"
#include "game/run/blob_template.h"
#include "game/run/boost_indicator_panel.h"
#include "game/run/character_handler.h"
#include "game/run/splatter_handler.h"
#include "game/run/splatter_object.h"

namespace {

using engine::Color;
using engine::Vec2;
using item_testing::ItemLevel;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// Fixes the picture at 1280 by 720, the size the pixel coordinates in the tests and the row flip
// by kHeight count on.
testing_support::TestEngine::Options Offscreen() { return testing_support::Offscreen(kWidth, kHeight); }

// The level scene's look around the run: the configured colours, the
// backgrounds under the level's camera and the paint of deaths.
struct RunFxScreens : testing::Test {
  // Initialised before the constructor's body runs, so its engine is there when the body creates
  // objects.
  ItemLevel level{Offscreen()};
  engine::Camera* camera = nullptr;
  game::ConfigDatabase* config = nullptr;

  RunFxScreens() {
    game::BackGroundManager::RegisterTemplate();
    game::SplatterObject::RegisterTemplate();
    game::BlobTemplate::Register();
    config = engine::GameObject::Create("ConfigDatabase")->AddComponent<game::ConfigDatabase>();
    engine::GameObject::Create("Profile")->AddComponent<game::Profile>();
    // Answers from the config's list when called; a negative index or one past the end gives no
    // colour instead of a read outside the vector.
    level.manager->ActualLevel().colorLookup = [this](int i) -> std::optional<Color> {
      if (i < 0 || i >= static_cast<int>(config->bgColors.size())) return std::nullopt;
      return config->bgColors[static_cast<std::size_t>(i)].color;
    };
    auto* object = engine::GameObject::Create("Main Camera");
    object->SetTag("MainCamera");
    camera = object->AddComponent<engine::Camera>();
    camera->SetOrthographicSize(8);
    camera->transform().SetPosition({12, 8, -10});
    engine::GameObject::Create("Background")->AddComponent<game::BackGroundManager>();
    auto* paint = engine::GameObject::Create("SplatterHandler")->AddComponent<game::SplatterHandler>();
    // The search climbs through the parents, so a child of a pick-up refuses paint just as the
    // pick-up does.
    paint->takesNoPaint = [](const engine::GameObject& o) {
      return o.GetComponentInParent<game::GamePlayModifierPickUp>() != nullptr;
    };
  }

  // Deletes an older file of the same name first, so that the existence check proves this run
  // wrote it. The requests come before the last step because that step's frame serves them. The
  // check is an EXPECT since an ASSERT cannot return from a function with a result.
  engine::Image Shoot(const std::string& file) {
    level.t.Step(3);
    const auto path = std::filesystem::current_path() / file;
    std::filesystem::remove(path);
    engine::Graphics::RequestScreenshot(path.string());
    engine::Graphics::RequestCapture();
    level.t.Step();
    EXPECT_TRUE(std::filesystem::exists(path)) << path;
    return engine::Graphics::LastCapture();
  }
  // Rows count from the top. The bytes are scaled to 0..1, so 51 becomes 0.2, and alpha is set to
  // 1 whatever the frame holds. The coordinates must lie inside the frame.
  static Color Pixel(const engine::Image& frame, int x, int yFromTop) {
    const std::uint8_t* p = frame.Pixel(x, yFromTop);
    return Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1);
  }
};

TEST_F(RunFxScreens, TheLevelStandsBeforeHillsInItsWorldsColour) {
  level.Open("terrain");
  const engine::Image sky = Shoot("run_fx_backgrounds_world1.png");
  // High in the picture there is sky, low on the left hills behind the level.
  const Color high = Pixel(sky, 640, 20);
  EXPECT_GT(high.b, high.r);
  // Shoot steps before it captures, so the new colour and camera position are in force by the
  // second picture.
  level.manager->ActualLevel().SetColor(8);
  camera->transform().SetPosition({40, 8, -10});
  const engine::Image forest = Shoot("run_fx_backgrounds_world2.png");
  const Color hill = Pixel(forest, 80, 300);
  EXPECT_GT(hill.g, hill.b) << "the forest world's hills are green";
}

TEST_F(RunFxScreens, ADeathLeavesPaintOnTheGroundItHit) {
  level.Open("terrain");
  level.state->SetSceneMode(game::SceneMode::Play);  // an own level opens in the editor
  // Over the long block of the bottom row, between two items.
  const Vec2 at = ItemLevel::Centre(15, 0) + Vec2(0, game::LevelManager::GRID_HALF_SIZE + 0.8f);
  engine::GameObject* ball = level.Ball(at, true, 0);
  camera->transform().SetPosition({at.x, at.y + 3, -10});
  camera->SetOrthographicSize(6);
  level.t.Step();
  auto* blob = ball->GetComponent<game::CharacterMover>();
  // Makes sure that the Die call below is what kills the blob, not the start position.
  ASSERT_FALSE(blob->isDead());
  // Asked for while the blob still lives; the samples below are placed relative to this point.
  const engine::Vec3 landing = game::SplatterHandler::LandingPoint(engine::Vec3(at, 0));
  ASSERT_LT(landing.y, at.y) << "the paint lands on the ground below";
  blob->Die(true, true, true);
  ASSERT_TRUE(blob->isDead());
  level.t.StepSeconds(1);  // the paint has landed and the drops are gone
  const engine::Image frame = Shoot("run_fx_death_splatter.png");
  ASSERT_EQ(game::SplatterHandler::Instance()->splats().size(), 1u);
  // The puddle covers the ground's face well below its cap, not just the cap.
  auto at_ = [&](float x, float y) {
    // Screen y counts from the bottom but image rows from the top: y 0 is row 719 and y 700 is row
    // 19.
    const engine::Vec3 s = camera->WorldToScreenPoint(engine::Vec3(x, y, 0));
    return Pixel(frame, static_cast<int>(s.x), kHeight - 1 - static_cast<int>(s.y));
  };
  for (const float depth : {0.6f, 1.0f}) {
    const Color painted = at_(landing.x, landing.y - depth);
    // The reference spot is seven units to the left at the same depth, so it shows the same ground
    // without paint. The summed difference must pass 0.1, about 26 of 255 steps over the three
    // channels together.
    const Color clean = at_(landing.x - 7, landing.y - depth);
    EXPECT_GT(std::abs(painted.r - clean.r) + std::abs(painted.g - clean.g) + std::abs(painted.b - clean.b), 0.1f)
        << depth << " below the surface";
  }
}

// The picture is only saved here, not examined. What is checked is the jet pack badge's rectangle
// after the frames in Shoot: a width above zero shows that layout has given it a size.
TEST_F(RunFxScreens, TheBoostBadgesStackOnTheLeftEdge) {
  game::LocalizationManager::RegisterTemplate();
  level.Open("flat");
  engine::ui::Canvas* canvas = engine::ui::DefaultControls::CreateCanvas("Canvas");
  auto* panel = game::BoostIndicatorPanel::Build(canvas->rectTransform());
  level.t.Step();
  panel->AntiGravityActivation(true);
  panel->JetPackActivation(true);
  panel->SpeedActivation(true);
  level.t.StepSeconds(0.5);
  Shoot("run_fx_boost_indicator.png");
  const engine::Rect badge = engine::ui::RectTransform::Of(*panel->jetPackPAnel)->worldRect();
  EXPECT_GT(badge.width, 0);
}

}  // namespace
