/*
 * Draws sprites through the offscreen RenderFixture and checks single pixels of the captured
 * frame. Each test builds pictures of plain colours at 10 pixels per unit, places them, calls
 * Frame and probes points chosen just inside or outside an expected edge. Covered are size, tint,
 * flipping, texture updates, sliced and tiled modes, placeholders, sorting, batching and
 * visibility. Frame returns a reference and not a copy, so a frame's pixels are read before the
 * next one is drawn.
 */
#include "engine/render/sprite_renderer.h"

#include <gtest/gtest.h>

#include "engine/render/shapes.h"
#include "engine/render/sprites.h"
#include "engine/render/render_fixture.h"

namespace render_test {
namespace {

using engine::SpriteRenderer;
using engine::Vec2;
using engine::Vec4;

class SpriteDrawing : public RenderFixture {};

TEST_F(SpriteDrawing, SimpleSpriteCoversItsSizeInItsTint) {
  // 20 px at 10 px per unit: 2 units wide, centred on (0, 0) then moved.
  auto* sprite = AddSprite(SpriteOf(Fill(20, 20, kWhite)), Vec2(2, 1));
  // The picture is white, so multiplying by the tint leaves exactly the tint.
  sprite->SetColor(engine::Color::FromHex(kGreen));
  const auto& frame = Frame();
  EXPECT_EQ(AtWorld(frame, 2, 1), kGreen);
  EXPECT_EQ(AtWorld(frame, 1.2f, 0.2f), kGreen);
  // The sprite spans x 1..3 and y 0..2, so this probe is 0.2 units left of it and the next 0.2
  // above it.
  EXPECT_EQ(AtWorld(frame, 0.8f, 1), kBackground);
  EXPECT_EQ(AtWorld(frame, 2, 2.2f), kBackground);
}

TEST_F(SpriteDrawing, FlipMirrorsAroundThePivot) {
  AddSprite(SpriteOf(Halves(20, 10, kRed, kBlue)), Vec2(-4, 0));
  auto* flipped = AddSprite(SpriteOf(Halves(20, 10, kRed, kBlue)), Vec2(4, 0));
  // The pivot is the centre, so the flipped sprite still covers x 3..5 and only its halves change
  // places. A pivot at an edge would move it as well.
  flipped->SetFlipX(true);
  const auto& frame = Frame();
  EXPECT_EQ(AtWorld(frame, -4.5f, 0), kRed);
  EXPECT_EQ(AtWorld(frame, -3.5f, 0), kBlue);
  EXPECT_EQ(AtWorld(frame, 3.5f, 0), kBlue);
  EXPECT_EQ(AtWorld(frame, 4.5f, 0), kRed);
}

// An atlas page gains glyphs after it is on the GPU: each region written
// shows from the next frame, the right way up, and the rest stays.
TEST_F(SpriteDrawing, RegionsWrittenAfterTheFirstDrawShowOnTheNextFrameAndTheRestStays) {
  auto texture = engine::Texture::FromImage(Fill(40, 40, kRed), engine::Texture::Filter::Point);
  texture->SetReadable(true);
  AddSprite(engine::Sprite::Create(texture, {}, Vec2(0.5f), 10.0f), Vec2(0, 0));  // y -2..2
  // This draw puts the texture on the GPU first, so the writes below have to update one already in
  // use.
  EXPECT_EQ(AtWorld(Frame(), 0, 1.5f), kRed);
  // SetPixels counts rows from the top, while world y grows upwards: rows 0 to 10 of this 4-unit
  // sprite are y 2 down to 1.
  texture->SetPixels(0, 0, Fill(40, 10, kBlue));  // the top rows
  const auto& topWritten = Frame();
  EXPECT_EQ(AtWorld(topWritten, 0, 1.5f), kBlue);
  EXPECT_EQ(AtWorld(topWritten, 0, 0), kRed);
  EXPECT_EQ(AtWorld(topWritten, 0, -1.5f), kRed);
  texture->SetPixels(10, 30, Fill(20, 10, kGreen));  // the bottom rows, middle columns
  // Rows 15 to 25 are y 0.5 to -0.5. Two separate regions are now waiting for one draw, and
  // neither may replace the other.
  texture->SetPixels(0, 15, Fill(40, 10, kWhite));   // and the middle, before the same draw
  const auto& both = Frame();
  EXPECT_EQ(AtWorld(both, 0, 1.5f), kBlue);
  EXPECT_EQ(AtWorld(both, 0, 0), kWhite);
  EXPECT_EQ(AtWorld(both, 0, -1.5f), kGreen);
  // The green region spans x -1..1 only, so this spot in the same rows must keep its first colour.
  EXPECT_EQ(AtWorld(both, -1.5f, -1.5f), kRed);
}

// A 30 px picture: a 10 px blue frame around a red middle.
engine::Image Framed() {
  engine::Image image = Fill(30, 30, kBlue);
  for (int y = 10; y < 20; ++y) {
    // Only red and blue are swapped over; green is already 0 and the alpha from Fill stays at 255.
    for (int x = 10; x < 20; ++x) image.Pixel(x, y)[0] = 255, image.Pixel(x, y)[2] = 0;
  }
  return image;
}

TEST_F(SpriteDrawing, SlicedKeepsTheBorderAndStretchesTheMiddle) {
  auto* sprite = AddSprite(SpriteOf(Framed(), Vec4(10)), Vec2(0, 0));
  sprite->SetDrawMode(SpriteRenderer::DrawMode::Sliced);
  sprite->SetSize(Vec2(10, 4));  // 100 x 40 px: x -5..5, y -2..2
  const auto& frame = Frame();
  EXPECT_EQ(AtWorld(frame, -4.5f, 0), kBlue);   // left border, 1 unit wide
  // A plain stretch would make the left third blue, x -5 to about -1.7. Slicing keeps the border
  // at 10 pixels, so the blue ends at -4.
  EXPECT_EQ(AtWorld(frame, -3.5f, 0), kRed);    // stretched would still be blue here
  EXPECT_EQ(AtWorld(frame, 3.5f, 0), kRed);
  EXPECT_EQ(AtWorld(frame, 4.5f, 0), kBlue);
  EXPECT_EQ(AtWorld(frame, 0, 1.5f), kBlue);    // top border
  EXPECT_EQ(AtWorld(frame, 0, 0), kRed);
  EXPECT_EQ(AtWorld(frame, 5.5f, 0), kBackground);
}

TEST_F(SpriteDrawing, TiledRepeatsThePictureAtItsOwnSize) {
  auto* sprite = AddSprite(SpriteOf(Halves(10, 10, kRed, kGreen)), Vec2(0, 0));
  sprite->SetDrawMode(SpriteRenderer::DrawMode::Tiled);
  sprite->SetSize(Vec2(4, 1));  // four tiles, x -2..2
  const auto& frame = Frame();
  // Each tile is one unit wide with red on its left half. The tile from -2 to -1 is therefore red
  // at -1.75 and green at -1.25.
  EXPECT_EQ(AtWorld(frame, -1.75f, 0), kRed);
  EXPECT_EQ(AtWorld(frame, -1.25f, 0), kGreen);
  EXPECT_EQ(AtWorld(frame, 0.25f, 0), kRed);
  EXPECT_EQ(AtWorld(frame, 1.75f, 0), kGreen);
}

TEST_F(SpriteDrawing, ZeroOrNegativeSizeDrawsNothing) {
  for (Vec2 size : {Vec2(0, 3), Vec2(3, -1)}) {
    // The border is not zero, so the size asked for is smaller than the two borders together in at
    // least one direction.
    auto* sprite = AddSprite(SpriteOf(Fill(10, 10, kWhite), Vec4(2)), Vec2(0, 0));
    sprite->SetDrawMode(SpriteRenderer::DrawMode::Sliced);
    sprite->SetSize(size);
    const auto& frame = Frame();
    EXPECT_EQ(AtWorld(frame, 0, 0), kBackground);
    // The object stays in the scene, so it is switched off to keep the second pass about its own
    // sprite.
    sprite->SetEnabled(false);
  }
}

TEST_F(SpriteDrawing, MissingPictureDrawsThePlaceholderAndLogsOnce) {
  AddSprite(engine::Sprites::Get("pictures/nothing-here"), Vec2(0, 0));
  // A second request for the same missing name must be answered without another log line.
  engine::Sprites::Get("pictures/nothing-here");
  const auto& frame = Frame();
  int lines = 0;
  // The comparison gives 1 for a line that names the picture and 0 otherwise, so the sum counts
  // such lines.
  for (const auto& line : te_.logLines()) lines += line.find("pictures/nothing-here") != std::string::npos;
  EXPECT_EQ(lines, 1);
  // The checker's corner cells are magenta.
  EXPECT_EQ(AtWorld(frame, -0.25f, 0.25f), 0xFF00FF);
  EXPECT_TRUE(engine::Sprites::Get("pictures/nothing-here")->isPlaceholder());
  EXPECT_TRUE(engine::Sprites::Load("missing", "Pictures/not-there.png")->isPlaceholder());
  // Load still hands back something to draw, but a placeholder does not count as having the
  // sprite.
  EXPECT_FALSE(engine::Sprites::Has("missing"));
}

TEST_F(SpriteDrawing, SortingLayerThenOrderDecidesWhatIsOnTop) {
  // The order of the list is the drawing order: a later name is drawn over an earlier one.
  engine::Graphics::SetSortingLayers({"Back", "Default", "Front"});
  struct Case {
    const char* redLayer;
    int redOrder;
    const char* greenLayer;
    int greenOrder;
    unsigned top;
  };
  const Case cases[] = {
      {"Default", 1, "Default", 0, kRed},
      {"Default", 0, "Default", 1, kGreen},
      {"Default", 0, "Default", 0, kGreen},   // same place: the later one
      {"Front", -5, "Default", 10, kRed},
      {"Back", 10, "Default", -10, kGreen},
      {"Unknown", 1, "Default", 0, kRed},     // unknown layers sort as Default
  };
  auto* red = AddSprite(SpriteOf(Fill(20, 20, kRed)), Vec2(0, 0), "Red");
  // Shifted by half a unit so that both sprites cover the probe at x = 0.25: red spans -1..1 and
  // green -0.5..1.5.
  auto* green = AddSprite(SpriteOf(Fill(20, 20, kGreen)), Vec2(0.5f, 0), "Green");
  for (const Case& c : cases) {
    // All four values are set in every round, because the two sprites are reused and would
    // otherwise keep those of the case before.
    red->SetSortingLayerName(c.redLayer);
    red->SetSortingOrder(c.redOrder);
    green->SetSortingLayerName(c.greenLayer);
    green->SetSortingOrder(c.greenOrder);
    EXPECT_EQ(AtWorld(Frame(), 0.25f, 0), c.top) << c.redLayer << " " << c.redOrder << " / " << c.greenLayer << " "
                                                 << c.greenOrder;
  }
  // Same layer and order: the nearer one (smaller z) is on top, whatever the creation order.
  red->SetSortingLayerName("Default");
  red->SetSortingOrder(0);
  // Green still has the Default layer from the last case, so only its order needs resetting.
  green->SetSortingOrder(0);
  // With equal depth the later sprite won above. Moving green away to z = 1 turns that round, so
  // depth is compared before creation order.
  green->transform().SetPosition(engine::Vec3(0.5f, 0, 1));
  EXPECT_EQ(AtWorld(Frame(), 0.25f, 0), kRed);
}

TEST_F(SpriteDrawing, SpritesOfOneTextureShareOneDrawCall) {
  // SpriteOf makes a new texture on each call, so the sprites have to share this one to be drawn
  // together.
  auto sheet = SpriteOf(Fill(10, 10, kWhite));
  auto other = SpriteOf(Fill(10, 10, kRed));
  // Ten columns and five rows, x -7..6.5 and y -5..3, so all fifty lie in the 16 x 12 view.
  for (int i = 0; i < 50; ++i) AddSprite(sheet, Vec2(-7 + (i % 10) * 1.5f, -5 + (i / 10) * 2.0f));
  Frame();
  EXPECT_EQ(engine::Graphics::drawCallsLastFrame(), 1);
  // A different texture in between splits the run.
  AddSprite(other, Vec2(0, 0))->SetSortingOrder(1);
  // Drawing order is now the fifty, the red one, then this one. It cannot join the first run
  // without being drawn under the red sprite, so there are three calls.
  AddSprite(sheet, Vec2(1, 0))->SetSortingOrder(2);
  Frame();
  EXPECT_EQ(engine::Graphics::drawCallsLastFrame(), 3);
}

TEST_F(SpriteDrawing, CullingMaskAndViewDecideVisibilityWithCallbacks) {
  auto* sprite = AddSprite(SpriteOf(Fill(10, 10, kWhite)), Vec2(0, 0));
  std::vector<std::string> calls;
  auto a = sprite->onBecameVisible().Add([&] { calls.push_back("visible"); });
  auto b = sprite->onBecameInvisible().Add([&] { calls.push_back("invisible"); });
  // The first frame already reports a change, since a new sprite counts as not visible until it
  // has been drawn.
  Frame();
  sprite->transform().SetPosition(engine::Vec3(20, 0, 0));  // out of the 16-unit view
  Frame();
  sprite->transform().SetPosition(engine::Vec3(0, 0, 0));
  Frame();
  sprite->gameObject().SetLayer(5);
  // Every bit but 5 stays set. The sprite is inside the view again, so only the mask can hide it,
  // and that raises the same callback as leaving the view.
  camera_->SetCullingMask(~(1u << 5));
  const auto& frame = Frame();
  EXPECT_EQ(calls, (std::vector<std::string>{"visible", "invisible", "visible", "invisible"}));
  EXPECT_FALSE(sprite->isVisible());
  EXPECT_EQ(AtWorld(frame, 0, 0), kBackground);
}

}  // namespace
}  // namespace render_test
