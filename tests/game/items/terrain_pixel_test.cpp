/*
 * Draws whole levels offscreen and checks at selected cells that the pixel belongs to the colour
 * family of what the grid has there. Opening a level comes first, then a shot that frames and
 * captures it, then the sampling, which works on the latest capture through the same camera. Tests
 * hold their samples in tables that pair a cell and an offset with a predicate, so adding a check
 * means adding a row. Close-ups are saved as well, and one test compares two captures to see the
 * jelly move.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/codec/image.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "game/items/item_level_fixture.h"
#include "support/pixel_probe.h"

namespace {

using engine::Color;
using engine::Vec2;
using item_testing::ItemLevel;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
// Shared by the camera's background and the sky predicate, so the two cannot drift apart.
constexpr unsigned kSky = 0x9BD8F4;

testing_support::TestEngine::Options Offscreen() { return testing_support::Offscreen(kWidth, kHeight); }

using testing_support::Rgb;

// The level drawn by a camera over the sky colour; screenshots go to the build folder.
struct TerrainPixelTest : testing::Test {
  ItemLevel level{Offscreen()};
  engine::Camera* camera = nullptr;

  // The level member has already started the engine when this body runs, which creating objects
  // depends on.
  TerrainPixelTest() {
    auto* object = engine::GameObject::Create("Main Camera");
    object->SetTag("MainCamera");
    camera = object->AddComponent<engine::Camera>();
    camera->SetBackgroundColor(Color::FromHex(kSky));
  }

  // Frames the whole level (or the part around `centre` at `size`), draws it and saves it.
  void Shoot(const std::string& file, Vec2 centre, float size) {
    camera->transform().SetPosition({centre.x, centre.y, -10});
    camera->SetOrthographicSize(size);
    // A few frames pass with the camera in its new place before the picture is requested.
    level.t.Step(3);
    const auto path = std::filesystem::current_path() / file;
    // Removing the old file makes the existence check speak for this run and not for an earlier
    // one.
    std::filesystem::remove(path);
    engine::Graphics::RequestScreenshot(path.string());
    engine::Graphics::RequestCapture();
    level.t.Step();
    EXPECT_TRUE(std::filesystem::exists(path)) << path;
  }
  void ShootLevel(const std::string& file) {
    const float w = level.manager->Width() * game::LevelManager::GRID_SIZE;
    const float h = level.manager->Height() * game::LevelManager::GRID_SIZE;
    // Takes the larger of the two sizes that fit the height and the width. A level 84 wide and
    // 25.2 high needs 14.6 for its height and 42 / (16/9) + 1 = 24.625 for its width, so the width
    // decides. Lowering the centre by 1 means at least 3 units are visible below the level and 1
    // above it, which leaves the lower side of the bottom row in view.
    Shoot(file, {w / 2, h / 2 - 1}, std::max(h / 2 + 2, w / 2 / (16.0f / 9.0f) + 1));
  }
  Rgb At(Vec2 world) const { return testing_support::WorldPixelAt(engine::Graphics::LastCapture(), *camera, world); }
  // The offset is in world units from the cell's centre, so it can reach past the cell's edge to
  // things that stick out of it.
  Rgb Cell(int x, int y, Vec2 nudge = Vec2(0)) const { return At(ItemLevel::Centre(x, y) + nudge); }
};

bool Near(Rgb c, unsigned hex, int tolerance) { return testing_support::Near(c, Color::FromHex(hex), tolerance); }

// What a pixel shows, told apart by colour family.
bool IsSky(Rgb c) { return Near(c, kSky, 12); }
// Brown means red over green over blue. (143, 94, 63) passes, while the red (232, 57, 47) fails
// because its green is less than 15 above its blue. The floor of 110 on red keeps dark pixels out.
bool IsSoil(Rgb c) { return c.r > c.g + 25 && c.g > c.b + 15 && c.r > 110; }
// Green has to lead both other channels clearly, as in (107, 194, 74), where it is 87 above red
// and 120 above blue.
bool IsGrass(Rgb c) { return c.g > c.r + 40 && c.g > c.b + 60; }
bool IsWarningRed(Rgb c) { return c.r > c.g + 90 && c.r > c.b + 90; }
// Red and blue both lead green, which makes pink and purple tones: (200, 90, 170) passes.
bool IsJelly(Rgb c) { return c.r > c.g + 25 && c.b > c.g + 40; }
bool IsPipe(Rgb c) { return c.g > c.r + 50 && c.b > c.r + 50; }
bool IsPlatform(Rgb c) { return c.b > c.r + 50 && c.b > c.g + 50; }
// Judges greyness by the distance between the strongest and the weakest channel, whatever the
// brightness: (90, 100, 120) has a distance of 30 and passes.
bool IsSteel(Rgb c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) < 45 && !IsSky(c); }
bool IsOrange(Rgb c) { return c.r > c.g + 40 && c.g > c.b; }

using testing_support::Show;

using Probe = bool (*)(Rgb);

struct Sample {
  const char* what;
  int x, y;
  Vec2 nudge;
  Probe probe;
};

constexpr float kTop = 1.05f;  // from a cell's centre to its top edge

TEST_F(TerrainPixelTest, GroundAndJellyAreDrawnWhereTheGridHasThem) {
  if (!level.t.engine().window()) GTEST_SKIP() << "no offscreen GL here";
  level.Open("terrain");
  ShootLevel("terrain_level.png");
  // Caps are sampled 0.15 inside the upper edge, where a plain block has grass and a covered one
  // shows soil. Spikes are sampled just outside the edge, so those points lie in the neighbouring
  // cell.
  const Sample samples[] = {
      {"the bottom row", 5, 0, {0, 0}, IsSoil},
      {"a plain block", 1, 4, {0, 0}, IsSoil},
      {"its cap", 1, 4, {0, kTop - 0.15f}, IsGrass},
      {"spiked ground", 5, 4, {0, 0}, IsSoil},
      {"its spikes' band", 5, 4, {0, kTop + 0.1f}, IsWarningRed},
      {"spikes underneath", 9, 4, {0, -kTop - 0.2f}, IsWarningRed},
      {"moving spikes on both sides", 17, 4, {0, 0}, IsSoil},
      {"an electric block", 29, 4, {0, 0}, IsSoil},
      {"the left of a split cap", 10, 8, {0, kTop - 0.15f}, IsGrass},
      {"the covered middle", 11, 8, {0, kTop - 0.15f}, IsSoil},
      {"the right of a split cap", 13, 8, {0, kTop - 0.15f}, IsGrass},
      {"the spiked ground on top", 12, 9, {0, 0}, IsSoil},
      {"a block by a pipe", 19, 8, {0, 0}, IsSoil},
      {"jelly", 3, 8, {0, 0}, IsJelly},
      {"jelly's upper row", 4, 9, {0, 0}, IsJelly},
      {"jelly on a block", 26, 8, {0, 0}, IsJelly},
      {"the block under it", 26, 7, {0, 0}, IsSoil},
      {"the floor under the gap", 37, 0, {0, -2.0f}, IsSoil},
      {"air", 7, 10, {0, 0}, IsSky},
      {"air over the gap", 37, 1, {0, 0}, IsSky},
      {"air between blocks", 3, 4, {0, 0}, IsSky},
  };
  for (const Sample& s : samples) {
    const Rgb c = Cell(s.x, s.y, s.nudge);
    EXPECT_TRUE(s.probe(c)) << s.what << " at (" << s.x << ", " << s.y << "): " << Show(c);
  }
  // Close-ups replace the latest capture and move the camera, so they have to come after the
  // samples have been read.
  Shoot("terrain_closeup.png", ItemLevel::Centre(9, 5), 7.5f);
  Shoot("terrain_closeup2.png", ItemLevel::Centre(27, 5), 7.5f);
}

TEST_F(TerrainPixelTest, JellyWobbles) {
  if (!level.t.engine().window()) GTEST_SKIP() << "no offscreen GL here";
  level.Open("terrain");
  Shoot("jelly_a.png", ItemLevel::Centre(4, 9), 4);
  // A copy, because the second shot replaces the latest capture; a reference would compare the
  // later picture with itself.
  const engine::Image before = engine::Graphics::LastCapture();
  level.t.StepSeconds(0.4);
  Shoot("jelly_b.png", ItemLevel::Centre(4, 9), 4);
  const engine::Image& after = engine::Graphics::LastCapture();
  // The loop indexes both pictures by the first one's length, so unequal sizes must end the test
  // here.
  ASSERT_EQ(before.rgba.size(), after.rgba.size());
  int changed = 0;
  for (std::size_t i = 0; i < before.rgba.size(); i += 4) {
    // Pixels are four bytes apart, and the red and blue differences are added. A shift of 40 in
    // red and 30 in blue makes 70 and counts as changed, while small shifts up to 60 in total do
    // not.
    if (std::abs(before.rgba[i] - after.rgba[i]) + std::abs(before.rgba[i + 2] - after.rgba[i + 2]) > 60) ++changed;
  }
  // Its outline sways: a band of pixels along every edge changes between the frames.
  EXPECT_GT(changed, 2000);
  // The upper limit is a quarter of the picture, 230400 pixels. The camera is framed the same way
  // both times, so it contributes no change of its own.
  EXPECT_LT(changed, kWidth * kHeight / 4) << "only the edges move, not the whole block";
}

TEST_F(TerrainPixelTest, PipesPlatformsAndSpikesAreDrawnWhereTheGridHasThem) {
  if (!level.t.engine().window()) GTEST_SKIP() << "no offscreen GL here";
  level.Open("obstacles");
  ShootLevel("obstacles_level.png");
  // Items that do not fill their cell are sampled off its centre. The floating platform and its
  // hanging counterpart use mirrored offsets of -0.1 and 0.1, and the saws are sampled below the
  // centre to hit the blade.
  const Sample samples[] = {
      {"a pipe's end", 2, 2, {0, 0}, IsPipe},
      {"a pipe elbow", 2, 3, {0, 0}, IsPipe},
      {"a horizontal pipe", 5, 3, {0, 0}, IsPipe},
      {"a decorated pipe", 7, 3, {0, 0}, IsPipe},
      {"a pipe going up", 9, 4, {0, 0}, IsPipe},
      {"a lone pipe", 12, 3, {0, 0}, IsPipe},
      {"a pipe crossing", 15, 3, {0, 0}, IsPipe},
      {"a crossing's lower arm", 15, 2, {0, 0}, IsPipe},
      {"a platform column", 19, 1, {0, 0}, IsPlatform},
      {"its upper cell", 19, 2, {0, 0}, IsPlatform},
      {"a platform", 21, 3, {0, 0}, IsPlatform},
      {"a hanging platform", 23, 10, {0, 0}, IsPlatform},
      {"its lower cell", 23, 9, {0, 0}, IsPlatform},
      {"a floating platform", 25, 4, {0, -0.1f}, IsPlatform},
      {"a hanging floating platform", 27, 8, {0, 0.1f}, IsPlatform},
      {"a spike strip", 30, 1, {0, 0}, IsSteel},
      {"a hanging spike strip", 32, 10, {0, 0}, IsSteel},
      {"a floating spike", 34, 4, {0, 0}, IsOrange},
      {"a hanging floating spike", 36, 8, {0, 0}, IsOrange},
      {"a saw's blade", 38, 1, {0, -0.5f}, IsSteel},
      {"a big saw's blade", 41, 5, {0, -0.2f}, IsSteel},
      {"the eater's pot", 44, 1, {0, -0.6f}, IsSteel},
      {"air", 30, 6, {0, 0}, IsSky},
      {"air between pipes", 11, 3, {0, 0}, IsSky},
  };
  for (const Sample& s : samples) {
    const Rgb c = Cell(s.x, s.y, s.nudge);
    // A failed sample does not stop the loop, so one run reports every wrong cell together with
    // the colour found there.
    EXPECT_TRUE(s.probe(c)) << s.what << " at (" << s.x << ", " << s.y << "): " << Show(c);
  }
  Shoot("obstacles_closeup.png", ItemLevel::Centre(9, 4), 7.5f);
  Shoot("obstacles_closeup2.png", ItemLevel::Centre(27, 5), 7.5f);
  Shoot("obstacles_closeup3.png", ItemLevel::Centre(41, 4), 7.5f);
}

}  // namespace
