/*
 * Draws two levels offscreen and compares the colours at chosen world points with the ones
 * expected there. After loading a level, a test sets up the camera, lets some time pass, takes the
 * shot and then samples it. That order is binding, since sampling needs both the camera and the
 * latest capture to turn a world point into a pixel. The images are also saved to the working
 * folder.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/codec/image.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/sprites.h"
#include "game/items/item_scene.h"
#include "game/items/spring_and_hazard_templates.h"
#include "support/pixel_probe.h"

namespace {

using engine::Color;
using engine::Vec2;
using game::SceneMode;
using item_testing::CellCentre;
using item_testing::CellCorner;
using item_testing::kCell;

// Sixteen cells across 1280 pixels and eight cells across 640 give 80 pixels per cell in both
// directions, so cells come out square.
constexpr int kWidth = 1280;
constexpr int kHeight = 640;  // the left 16 cells of a level 8 cells high

using testing_support::Near;
using testing_support::Rgb;
using testing_support::Show;

// A colour expected at a world point.
struct Sample {
  const char* what;
  Vec2 at;
  Color colour;
  int tolerance;
};

constexpr Color kSky = Color::FromHex(0x86CDF2);

struct SpringAndHazardPixelTest : testing::Test {
  // The video mode and the picture size are handed over while the engine is being constructed, so
  // a lambda fills the options in the member's initialiser.
  testing_support::TestEngine t{[] {
    testing_support::TestEngine::Options o;
    o.video = engine::EngineConfig::Video::Offscreen;
    o.width = kWidth;
    o.height = kHeight;
    return o;
  }()};
  item_testing::ItemScene scene{t};
  // Null until the camera is set up, and the sampling dereferences it, so no colour may be read
  // before that.
  engine::Camera* camera = nullptr;

  void Frame() {
    engine::GameObject* eye = engine::GameObject::Create("Main Camera");
    eye->SetTag("MainCamera");
    eye->transform().SetPosition({8 * kCell, 4 * kCell, -10});
    camera = eye->AddComponent<engine::Camera>();
    // The orthographic size is half the visible height: 4 cells up and down from the centre at row
    // 4 show rows 0 to 7, and the 2:1 picture then shows 16 columns.
    camera->SetOrthographicSize(4 * kCell);
    camera->SetBackgroundColor(kSky);
    // The sky pales toward the horizon.
    engine::GameObject* haze = engine::GameObject::Create("Haze");
    haze->transform().SetPosition({8 * kCell, 4 * kCell, 5});
    auto* light = haze->AddComponent<engine::SpriteRenderer>();
    light->SetSprite(engine::Sprites::Get("shapes/gradient-v"));
    light->SetDrawMode(engine::SpriteRenderer::DrawMode::Sliced);
    light->SetSize({16 * kCell + 1, 8 * kCell});
    light->SetFlipY(true);
    // The white is partly transparent and shifts the sky away from its plain colour by an amount
    // that depends on height, which is why the sky samples need a generous tolerance.
    light->SetColor(Color(1, 1, 1, 0.45f));
    light->SetSortingOrder(-100);
  }

  void Shoot(const std::string& name) {
    const std::filesystem::path path = std::filesystem::current_path() / name;
    // An image left by an earlier run would satisfy the existence check below, so it is deleted
    // first.
    std::filesystem::remove(path);
    // Both requests are made before the step, so the file and the capture in memory come from the
    // same frame.
    engine::Graphics::RequestScreenshot(path.string());
    engine::Graphics::RequestCapture();
    t.Step();
    EXPECT_TRUE(std::filesystem::exists(path)) << path;
  }

  void ExpectColours(const std::vector<Sample>& samples) const {
    for (const Sample& s : samples) EXPECT_TRUE(Near(At(s.at), s.colour, s.tolerance)) << s.what << ": " << Show(At(s.at));
  }

  Rgb At(Vec2 world) const { return testing_support::WorldPixelAt(engine::Graphics::LastCapture(), *camera, world); }
};

TEST_F(SpringAndHazardPixelTest, SpringsAndSpecialPlatformsAreDrawnWhereTheGridPutsThem) {
  if (!t.engine().window()) GTEST_SKIP() << "no offscreen GL here";
  scene.Load("special_platforms", SceneMode::Play);
  Frame();
  t.Step(2);
  Shoot("special_platforms.png");
  const Color coral = Color::FromHex(0xFF7A62), violet = Color::FromHex(0x8A68E0), cap = Color::FromHex(0xF2F0EC),
              rim = Color::FromHex(0x86C3E3);
  // The top of the bottom row and the underside of the top row. Standing items are sampled upward
  // from the one and hanging items downward from the other, with the same offsets mirrored.
  const float floor = kCell, ceiling = 7 * kCell;
  // Nothing has touched the growing platform, so the cell above it must still show sky. The frames
  // of the glass are sampled 0.42 away from the middle of the pane, which itself lies 0.55 off the
  // cell's centre.
  ExpectColours({
           Sample{"spring's pad", {CellCentre(4, 1).x, floor + 1.2f}, coral, 45},
           Sample{"hanging spring's pad", {CellCentre(13, 6).x, ceiling - 1.2f}, coral, 45},
           Sample{"growing platform, one cell high", {CellCentre(10, 1).x, floor + 0.35f}, violet, 45},
           Sample{"its cap", {CellCentre(10, 1).x, floor + 1.8f}, cap, 30},
           Sample{"above it, nothing yet", {CellCentre(10, 2).x, CellCentre(10, 2).y + 0.5f}, kSky, 45},
           Sample{"hanging growing platform", {CellCentre(2, 6).x, ceiling - 0.35f}, violet, 45},
           Sample{"glass's frame", {CellCentre(12, 1).x, CellCentre(12, 1).y + 0.55f + 0.42f}, rim, 50},
           Sample{"hanging glass's frame", {CellCentre(7, 6).x, CellCentre(7, 6).y - 0.55f - 0.42f}, rim, 50},
           Sample{"an empty cell", CellCentre(6, 3), kSky, 45},
  });
  // The throws' marks, faint over the sky, at the linked cells.
  for (Vec2 mark : {CellCentre(9, 4), CellCentre(15, 3)}) {
    const Rgb c = At(mark);
    EXPECT_GT(c.r, c.b + 40) << "a coral mark: " << Show(c);
  }
}

TEST_F(SpringAndHazardPixelTest, HazardsAreDrawnWhereTheGridPutsThem) {
  if (!t.engine().window()) GTEST_SKIP() << "no offscreen GL here";
  scene.Load("hazards", SceneMode::Play);
  // The trap and the wheel are placed from their templates and not by the level's grid. The trap
  // stands on the border between two columns, so its sample is measured from 14 * kCell and not
  // from a cell's centre.
  engine::Resources::Instantiate(game::kBearTrapTemplate, {14 * kCell, kCell, 0}, engine::Quat(1, 0, 0, 0));
  engine::Resources::Instantiate(game::kSpinningWheelTemplate, {CellCentre(14, 4), 0}, engine::Quat(1, 0, 0, 0));
  // Something unseen drops by the blob eater, so its plant comes out.
  engine::GameObject* visitor = engine::GameObject::Create("Visitor");
  visitor->transform().SetPosition({CellCentre(6, 2), 0});
  visitor->AddComponent<engine::Rigidbody2D>();
  visitor->AddComponent<engine::BoxCollider2D>()->SetSize({0.5f, 0.5f});
  Frame();
  // Gives the visitor time to fall and the plant time to come out before the picture is taken.
  t.StepSeconds(2);
  Shoot("hazards.png");
  const Color yellow = Color::FromHex(0xFFC21A), red = Color::FromHex(0xE8392F), steel = Color::FromHex(0x4F5764),
              purple = Color::FromHex(0x8A3A9C), ground = Color::FromHex(0x6BC24A);
  const float floor = kCell, ceiling = 7 * kCell;
  // The floor saw is sampled twice: above the floor its yellow hub shows, while half a unit below
  // the floor the soil has to cover it. The plant's height adds up to 1.7 units over the floor,
  // from 0.27 + 1.73 - 0.3.
  ExpectColours({
           Sample{"floor saw's hub, above the ground it cuts into", {CellCentre(2, 1).x, floor + 0.2f}, yellow, 45},
           Sample{"floor saw hidden in the ground", {CellCentre(2, 1).x, floor - 0.5f}, Color::FromHex(0x8F5E3F), 50},
           Sample{"ceiling saw's hub", {CellCentre(4, 6).x, ceiling - 0.2f}, yellow, 45},
           Sample{"big saw's centre", CellCentre(10, 4), red, 45},
           Sample{"big saw's steel", CellCentre(10, 4) + Vec2(0, 0.6f), steel, 45},
           Sample{"the plant out of its pot", {CellCentre(8, 1).x + 0.35f, floor + 0.27f + 1.73f - 0.3f}, purple, 55},
           Sample{"the trap's plate", {14 * kCell + 0.5f, floor + 0.1f}, yellow, 50},
           Sample{"the wheel's hub", CellCentre(14, 4), yellow, 45},
           Sample{"the floor's grass", {CellCentre(12, 0).x, floor - 0.1f}, ground, 50},
           Sample{"an empty cell", CellCentre(6, 4), kSky, 45},
  });
}

}  // namespace
