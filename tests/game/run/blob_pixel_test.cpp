/*
 * Draws the blob template in eight poses into an offscreen window, saves the picture for a person
 * to look at and checks a few pixels of the resting blob. Blob places a frozen copy, the test
 * poses it through its public parts, and one further step renders the frame that At samples by
 * world position. At relies on a camera at x 0, y 0 whose size is kViewHalfHeight; changing either
 * without the other would sample the wrong pixels.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/assets/resources.h"
#include "engine/codec/image.h"
#include "engine/core/game_object.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/sprite_renderer.h"
#include "game/run/blob_template.h"
#include "game/run/character_handler.h"
#include "game/run/character_mover.h"
#include "engine/ui/ui_fixture.h"
#include "support/test_engine.h"

using engine::Color;

namespace {

// With a view 6 units high, 540 pixels make 90 to the unit, and the view reaches about 5.3 units
// to either side, enough for blobs at 3.6.
constexpr int kWidth = 960;
constexpr int kHeight = 540;
constexpr float kViewHalfHeight = 3;  // world units: the blob large enough to judge

struct Rgba {
  int r, g, b, a;
};

// The blob template in its looks: at rest, tinted for three recipes,
// running left, squashed on landing, stretched in a jump, with the jetpack
// on and under inverted gravity; on a sky-blue backdrop.
struct BlobPixelTest : testing::Test {
  testing_support::TestEngine t{ui_test::Screen(kWidth, kHeight, engine::EngineConfig::Video::Offscreen)};

  // Needs a finished capture and a point inside the view. The y axis is turned over because image
  // rows count downwards: world (-4.7, 0.9) becomes x 480 - 423 = 57 and y 270 - 81 = 189.
  Rgba At(engine::Vec3 world) const {
    const engine::Image& frame = engine::Graphics::LastCapture();
    const float unitPixels = kHeight / (2 * kViewHalfHeight);
    const int x = static_cast<int>(std::lround(kWidth / 2.0f + world.x * unitPixels));
    const int y = static_cast<int>(std::lround(kHeight / 2.0f - world.y * unitPixels));
    const std::uint8_t* px = frame.Pixel(x, y);
    return {px[0], px[1], px[2], px[3]};
  }
};

game::CharacterMover* Blob(engine::Vec3 at, Color color) {
  engine::GameObject* blob = engine::Resources::Instantiate(game::CharacterHandler::kCharacterTemplate, at,
                                                            engine::Quat(1, 0, 0, 0));
  auto* mover = blob->GetComponent<game::CharacterMover>();
  mover->bodySprite->SetColor(color);
  // A picture, not a run: nothing falls.
  mover->rigidbody()->SetSimulated(false);
  // With the mover off as well, its updates cannot overwrite the scale a test sets by hand.
  mover->SetEnabled(false);
  return mover;
}

TEST_F(BlobPixelTest, TheBlobReadsAsAGlossyJellyWithEyesInEachOfItsLooks) {
  // Without a window there is no frame to sample, so the test is skipped, not failed.
  if (!t.engine().window()) GTEST_SKIP() << "no offscreen GL here";
  // Has to come before the first Blob call, which instantiates the template by its name.
  game::BlobTemplate::Register();
  engine::GameObject* view = engine::GameObject::Create("Main Camera");
  view->SetTag("MainCamera");
  auto* camera = view->AddComponent<engine::Camera>();
  camera->SetOrthographicSize(kViewHalfHeight);
  camera->SetBackgroundColor(Color::FromHex(0xBFE6F7));
  view->transform().SetPosition({0, 0, -10});

  const Color mint = Color::FromHex(0x5CCB4E);
  const Color blue = Color::FromHex(0x3FA4F0);
  const Color red = Color::FromHex(0xF0485A);
  game::CharacterMover* rest = Blob({-3.6f, 1.2f, 0}, mint);
  Blob({-1.2f, 1.2f, 0}, blue);
  Blob({1.2f, 1.2f, 0}, red);
  Blob({3.6f, 1.2f, 0}, mint)->InverseRunningDirection();
  game::CharacterMover* squashed = Blob({-3.6f, -1.4f, 0}, blue);
  // Widest and lowest together, the mover's own limits for a landing; the jump below uses the
  // opposite pair.
  squashed->bodyScaleObject->transform().SetLocalScale({squashed->maxScaleX, squashed->minScaleY, 1});
  game::CharacterMover* stretched = Blob({-1.2f, -1.4f, 0}, red);
  stretched->bodyScaleObject->transform().SetLocalScale({stretched->minScaleX, stretched->maxScaleY, 1});
  Blob({1.2f, -1.4f, 0}, mint)->jetPackObject->SetActive(true);
  Blob({3.6f, -1.4f, 0}, blue)->InverseGravity(true);

  t.Step(2);
  const std::filesystem::path path = std::filesystem::current_path() / "blob_looks.png";
  // A picture left by an earlier run would otherwise satisfy the existence check.
  std::filesystem::remove(path);
  engine::Graphics::RequestScreenshot(path.string());
  // The screenshot goes to the file, the capture to the memory that At reads. Both are requested
  // before the step that fulfils them.
  engine::Graphics::RequestCapture();
  t.Step();
  EXPECT_TRUE(std::filesystem::exists(path)) << path;

  // The resting blob: its body in its colour, a light highlight on its upper
  // left, a white eye ahead of its middle, the backdrop beside it.
  const engine::Vec3 c = rest->transform().position();
  const Rgba body = At(c + engine::Vec3(-0.2f, -0.35f, 0));
  // Mint has green 203 and red 92, a gap of 111, so a margin of 60 leaves room for shading.
  EXPECT_GT(body.g, body.r + 60) << "mint body";
  const Rgba gloss = At(c + engine::Vec3(-0.36f, 0.5f, 0));
  // Compares the sum of the channels, so the highlight must be clearly brighter than the body
  // whatever its tint.
  EXPECT_GT(gloss.r + gloss.g + gloss.b, body.r + body.g + body.b + 120) << "highlight";
  const Rgba eye = At(c + engine::Vec3(0.4f, 0.15f, 0));
  // Red and blue together rule out the neighbours: mint has 92 and 78, and the backdrop's red is
  // only 191.
  EXPECT_GT(eye.r, 200) << "eye white";
  EXPECT_GT(eye.b, 200) << "eye white";
  const Rgba outside = At(c + engine::Vec3(-1.1f, -0.3f, 0));
  EXPECT_NEAR(outside.b, 0xF7, 4) << "backdrop";
}

}  // namespace
