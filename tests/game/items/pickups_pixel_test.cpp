/*
 * Renders the fixture level offscreen and checks colours in the captured frame. World points are
 * turned into pixels through the level's camera, and colours are compared by the summed difference
 * of their channels. One frame serves all the checks: pickups in their cells, the liquid of each
 * vial, and how far the two beams reach.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/codec/image.h"
#include "engine/render/graphics.h"
#include "game/items/pickup_sprites.h"
#include "game/items/pickup_level.h"

namespace {

using engine::Color;
using engine::Vec2;
using game::PickupSprites;
using pickup_testing::Cells;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

testing_support::TestEngine::Options Offscreen() { return testing_support::Offscreen(kWidth, kHeight); }

// Adds up the differences of red, green and blue, from 0 for equal colours to 765 for black
// against white. Alpha is ignored, and px must point to at least three bytes.
int Distance(const std::uint8_t* px, Color c) {
  return std::abs(px[0] - static_cast<int>(c.r * 255)) + std::abs(px[1] - static_cast<int>(c.g * 255)) +
         std::abs(px[2] - static_cast<int>(c.b * 255));
}
// Brings the first colour to bytes so that both overloads measure on the same scale.
int Distance(Color a, Color b) {
  const std::uint8_t px[3] = {static_cast<std::uint8_t>(a.r * 255), static_cast<std::uint8_t>(a.g * 255),
                              static_cast<std::uint8_t>(a.b * 255)};
  return Distance(px, b);
}

struct PickupsPixelTest : pickup_testing::PickupLevel {
  PickupsPixelTest() : PickupLevel(Offscreen()) {}

  // The frame's pixel under a world point.
  const std::uint8_t* At(const engine::Image& frame, Vec2 world) const {
    const engine::Vec3 screen = camera->WorldToScreenPoint({world.x, world.y, 0});
    // Clamping keeps a point outside the view from reading beyond the image; it then gets the
    // nearest edge pixel.
    const int x = std::clamp(static_cast<int>(screen.x), 0, frame.width - 1);
    const int y = std::clamp(static_cast<int>(screen.y), 0, frame.height - 1);
    // Screen y grows upward while image rows count down from the top, so y = 0 in a frame 720 high
    // is row 719.
    return frame.Pixel(x, frame.height - 1 - y);
  }
  // How many pixels of the cell are within `tolerance` (summed over the channels) of the colour.
  int CountIn(const engine::Image& frame, Vec2 cell, Color colour, int tolerance = 60) const {
    const float size = game::LevelManager::GRID_SIZE;
    int count = 0;
    // Samples a grid of roughly 19 by 19 points inside the cell, leaving out its borders, so the
    // count is of samples and does not grow with the resolution.
    for (float y = 0.05f; y < 1; y += 0.05f) {
      for (float x = 0.05f; x < 1; x += 0.05f) {
        if (Distance(At(frame, {(cell.x + x) * size, (cell.y + y) * size}), colour) <= tolerance) ++count;
      }
    }
    return count;
  }
};

TEST_F(PickupsPixelTest, EveryPickupIsDrawnInItsCellInItsOwnColour) {
  // Without a window there is no frame to read, so the test is skipped rather than failed.
  if (!t.engine().window()) GTEST_SKIP() << "no offscreen GL here";
  Load(game::SceneMode::Edit);  // the beams show in the editor
  t.Step(2);
  const std::filesystem::path shot = std::filesystem::current_path() / "pickups_level.png";
  // A picture left by an earlier run would satisfy the existence check below, so it is removed
  // first.
  std::filesystem::remove(shot);
  engine::Graphics::RequestScreenshot(shot.string());
  engine::Graphics::RequestCapture();
  // Both requests are made before this step, which draws the frame that they capture.
  t.Step();
  EXPECT_TRUE(std::filesystem::exists(shot)) << shot;
  const engine::Image& frame = engine::Graphics::LastCapture();

  struct Drawn {
    const char* name;
    Vec2 cell;
    Color colour;
  };
  const Color gold = Color::FromHex(0xF8B81E);
  const Drawn drawn[] = {
      {"coin", Cells::kCoin, gold},
      {"coin in the beam", Cells::kCoinInBeam, gold},
      {"green vial", {Cells::kVialColumn + 0, 1}, PickupSprites::LiquidColor(0)},
      {"blue vial", {Cells::kVialColumn + 1, 1}, PickupSprites::LiquidColor(1)},
      {"black vial", {Cells::kVialColumn + 2, 1}, PickupSprites::LiquidColor(2)},
      {"red vial", {Cells::kVialColumn + 3, 1}, PickupSprites::LiquidColor(3)},
      {"white vial", {Cells::kVialColumn + 4, 1}, PickupSprites::LiquidColor(4)},
      {"DNA", Cells::kSnippet, PickupSprites::kDnaColor},
      {"blueprint", Cells::kBlueprint, Color::FromHex(0x4C94EA)},
      {"anti-gravity pickup", Cells::kAntiGravity, PickupSprites::kAntiGravityColor},
      {"jetpack pickup", Cells::kJetPack, PickupSprites::kJetPackColor},
  };
  for (const Drawn& item : drawn) {
    SCOPED_TRACE(item.name);
    EXPECT_GE(CountIn(frame, item.cell, item.colour), 8) << "drawn in its cell";
    // Row 6 of the same column is the control: it shows that the colour comes from the pickup and
    // not from the background or, for the coin at (4, 4), from the beam behind it.
    EXPECT_LT(CountIn(frame, {item.cell.x, 6}, item.colour), 2) << "and not in the sky above it";
  }
  // Each vial's liquid, in the middle of its round body, is its own shade
  // and nearer to it than to any other liquid's.
  for (int id = 0; id < 5; ++id) {
    SCOPED_TRACE(id);
    const engine::Vec3 centre = Centre({Cells::kVialColumn + id, 1});
    const std::uint8_t* liquid = At(frame, {centre.x, centre.y - 0.32f});
    EXPECT_LT(Distance(liquid, PickupSprites::LiquidColor(id)), 90);
    for (int other = 0; other < 5; ++other) {
      // Being within 90 is not enough by itself, since two liquids might both be that close; the
      // right one also has to be the nearest.
      if (other != id) EXPECT_LT(Distance(liquid, PickupSprites::LiquidColor(id)), Distance(liquid, PickupSprites::LiquidColor(other)));
    }
  }
  // The beams run up their column from the floor: the anti-gravity one to
  // the top, the jetpack one only up to the block over it. Their cores are
  // bright; their glow pulls the sky beside them toward their colour.
  struct Beam {
    const char* name;
    float column;
    Color colour;
    int lastRow;
  };
  const float size = game::LevelManager::GRID_SIZE;
  for (const Beam& beam : {Beam{"anti-gravity", Cells::kAntiGravityBeam.x, PickupSprites::kAntiGravityColor, 7},
                           Beam{"jetpack", Cells::kJetPackBeam.x, PickupSprites::kJetPackColor, 4}}) {
    SCOPED_TRACE(beam.name);
    const float x = (beam.column + 0.5f) * size;
    for (int row = 1; row <= 7; ++row) {
      // The block itself fills this cell, so its colour would count as a core above the jetpack
      // beam's last row.
      if (row == Cells::kCeiling.y && beam.column == Cells::kCeiling.x) continue;
      // The coin covers the beam here and would hide both core and glow.
      if (row == Cells::kCoinInBeam.y && beam.column == Cells::kCoinInBeam.x) continue;
      const float y = (row + 0.5f) * size;
      const bool core = Distance(At(frame, {x, y}), kSky) > 60;
      // The glow is faint, so it is judged by direction: the pixel 0.3 units beside the core must
      // be more than 20 nearer to the beam's colour than plain sky is.
      const bool glow = Distance(At(frame, {x + 0.3f, y}), beam.colour) + 20 < Distance(kSky, beam.colour);
      // The equality works both ways: for the jetpack, rows 1 to 4 must show the beam and rows 6
      // and 7 must not.
      EXPECT_EQ(core, row <= beam.lastRow) << "row " << row;
      EXPECT_EQ(glow, row <= beam.lastRow) << "row " << row;
    }
  }
}

}  // namespace
