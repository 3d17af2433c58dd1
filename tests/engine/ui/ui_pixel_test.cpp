/*
 * Renders small offscreen frames and checks single pixels against expected colours. A test builds
 * its canvases, calls Capture to draw and keep one frame, then samples it with At; after a change
 * to the scene, At still reads the old frame until Capture runs again. Where no window can be
 * made, a test skips before it builds anything. The empty background is sampled from the frame
 * rather than assumed, and canvases are set to one unit per pixel so that layout numbers double as
 * pixel positions.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/codec/image.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/render/graphics.h"
#include "engine/render/sprite.h"
#include "engine/render/sprites.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_system.h"
#include "engine/render/texture.h"
#include "engine/ui/mask.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_mask_2d.h"
#include "ui_fixture.h"

using engine::Color;
using engine::Vec2;
using namespace ui_test;

namespace {

// Sample points must lie inside this size; the background is taken at (315, 235), close to the
// upper right corner.
constexpr int kWidth = 320;
constexpr int kHeight = 240;

struct Rgb {
  int r, g, b;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Lets a failed comparison print the colours. It sits in the same namespace as Rgb so that the
// test library finds it by argument lookup.
std::ostream& operator<<(std::ostream& out, const Rgb& c) { return out << "(" << c.r << "," << c.g << "," << c.b << ")"; }

// A 32x32 picture: an 8-pixel red frame round a green middle.
std::shared_ptr<engine::Sprite> FramedSprite() {
  engine::Image image(32, 32);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      // Pixels 0 to 7 and 24 to 31 are frame on each axis. The same 8 is passed as the sprite's
      // border below, so slicing cuts exactly along the colour change.
      bool frame = x < 8 || y < 8 || x >= 24 || y >= 24;
      std::uint8_t* p = image.Pixel(x, y);
      p[0] = frame ? 255 : 0;
      p[1] = frame ? 0 : 255;
      p[2] = 0;
      p[3] = 255;
    }
  }
  // Point filtering keeps red and green from blending at the seam, where samples are compared
  // exactly.
  auto texture = engine::Texture::FromImage(std::move(image), engine::Texture::Filter::Point);
  return engine::Sprite::Create(texture, {}, Vec2(0.5f), 100, engine::Vec4(8));
}

class UiPixelTest : public ::testing::Test {
 protected:
  testing_support::TestEngine t{Screen(kWidth, kHeight, engine::EngineConfig::Video::Offscreen)};

  // The colour at (x, y) from the lower-left corner in the last captured frame.
  Rgb At(int x, int y) const {
    const engine::Image& frame = engine::Graphics::LastCapture();
    // Image rows run from the top, so y = 0 reads row 239. Nothing checks the range here.
    const std::uint8_t* p = frame.Pixel(x, frame.height - 1 - y);
    return Rgb{p[0], p[1], p[2]};
  }
  void Capture() {
    // The request comes before the step, since the step draws the frame that is kept. A failed
    // assertion below leaves this function only; the calling test carries on.
    engine::Graphics::RequestCapture();
    t.Step();
    ASSERT_EQ(engine::Graphics::LastCapture().width, kWidth);
  }
};

TEST_F(UiPixelTest, SlicedFilledAndMaskedImagesShowTheirColoursWhereExpected) {
  if (!t.engine().window()) GTEST_SKIP() << "no offscreen GL here";
  // One canvas unit per pixel.
  ui::Canvas* canvas = MakeCanvas();
  // Left to scale from the 1920 x 1080 reference, a 320-pixel window would shrink everything to a
  // sixth and the samples would miss.
  canvas->gameObject().GetComponent<ui::CanvasScaler>()->uiScaleMode = ui::CanvasScaler::ScaleMode::ConstantPixelSize;
  ui::RectTransform& root = canvas->rectTransform();

  ui::Image* sliced = MakeImage("sliced", root, {10, 10}, {100, 60});
  sliced->SetSprite(FramedSprite());
  sliced->type = ui::Image::Type::Sliced;

  ui::Image* bar = MakeImage("bar", root, {130, 10}, {100, 60}, Color(0, 0, 1));
  bar->type = ui::Image::Type::Filled;
  bar->fillMethod = ui::Image::FillMethod::Horizontal;
  // Half of 100 starting at 130 fills up to x = 180, so the sample at 150 is blue and the one at
  // 210 shows background.
  bar->fillAmount = 0.5f;

  ui::Image* pie = MakeImage("pie", root, {10, 100}, {100, 100}, Color(1, 0, 1));
  pie->type = ui::Image::Type::Filled;
  pie->fillMethod = ui::Image::FillMethod::Radial360;
  pie->fillOrigin = ui::Image::kRadialBottom;
  pie->fillAmount = 0.25f;  // clockwise from the bottom: the lower-left quarter

  // The window is 130 to 190 across and 100 to 160 up, while its child reaches 250 and 220. Both
  // clipped samples lie inside the child, so only the mask can be what hides them.
  ui::RectTransform* clip = MakeRect("clip", root, {130, 100}, {60, 60});
  clip->gameObject().AddComponent<ui::RectMask2D>();
  MakeImage("clipped", *clip, {0, 0}, {120, 120}, Color(1, 1, 0));

  ui::Image* round = MakeImage("round", root, {220, 100}, {80, 80});
  round->SetSprite(engine::Sprites::Get("shapes/circle"));
  // The circle still limits its children but is not drawn itself, so the sample near its rim must
  // be cyan, not the circle's colour.
  round->gameObject().AddComponent<ui::Mask>()->showMaskGraphic = false;
  MakeImage("inside", round->rectTransform(), {0, 0}, {80, 80}, Color(0, 1, 1));

  Capture();
  Rgb background = At(315, 235);
  const Rgb red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, magenta{255, 0, 255}, yellow{255, 255, 0},
      cyan{0, 255, 255};
  // The sliced image runs from 10 to 110 and its left border ends at 18. Simple stretching would
  // widen that border to 8 x 100 / 32 = 25 pixels, and the sample at x = 20 would be red. The
  // circle has a radius of 40 round (260, 140): (260, 102) is 38 away and inside, (223, 103) about
  // 52 away and outside.
  struct Probe {
    const char* what;
    int x, y;
    Rgb expected;
  } probes[] = {
      {"sliced: left border keeps 8 px", 14, 40, red},
      {"sliced: middle stretches", 60, 40, green},
      {"sliced: right border", 106, 40, red},
      {"sliced: bottom border", 60, 13, red},
      {"sliced: top border", 60, 66, red},
      {"sliced: just inside the border", 20, 40, green},
      {"bar: filled half", 150, 40, blue},
      {"bar: empty half", 210, 40, background},
      {"pie: lower-left quarter", 30, 120, magenta},
      {"pie: lower-right quarter empty", 90, 120, background},
      {"pie: upper-left quarter empty", 30, 180, background},
      {"rect mask: inside", 150, 120, yellow},
      {"rect mask: clipped above", 150, 200, background},
      {"rect mask: clipped right", 210, 120, background},
      {"stencil mask: centre of the circle", 260, 140, cyan},
      {"stencil mask: outside the circle's corner", 223, 103, background},
      {"stencil mask: mask graphic hidden, edge", 260, 102, cyan},
  };
  for (const Probe& p : probes) EXPECT_EQ(At(p.x, p.y), p.expected) << p.what;
  EXPECT_NE(background, red);
}

TEST_F(UiPixelTest, CanvasesDrawInSortingOrderAndGroupsFade) {
  if (!t.engine().window()) GTEST_SKIP() << "no offscreen GL here";
  // Front is created first, so creation order alone would put Back over it. They overlap from x =
  // 50 to 100, where the sample at 75 must be red.
  ui::Canvas* front = MakeCanvas("Front", 5);
  ui::Canvas* back = MakeCanvas("Back", 1);
  for (ui::Canvas* c : {front, back}) {
    c->gameObject().GetComponent<ui::CanvasScaler>()->uiScaleMode = ui::CanvasScaler::ScaleMode::ConstantPixelSize;
  }
  MakeImage("front", front->rectTransform(), {0, 0}, {100, 100}, Color(1, 0, 0));
  MakeImage("back", back->rectTransform(), {50, 0}, {100, 100}, Color(0, 0, 1));
  ui::Image* faded = MakeImage("faded", back->rectTransform(), {200, 0}, {100, 100}, Color(1, 1, 1));
  faded->gameObject().AddComponent<ui::CanvasGroup>()->alpha = 0;
  // A raw image shows the right half of a red|blue texture: all blue.
  auto* raw = MakeRect("raw", back->rectTransform(), {0, 150}, {60, 60})->gameObject().AddComponent<ui::RawImage>();
  engine::Image halves(2, 1);
  halves.Pixel(0, 0)[0] = 255;
  halves.Pixel(1, 0)[2] = 255;
  halves.Pixel(0, 0)[3] = halves.Pixel(1, 0)[3] = 255;
  raw->texture = engine::Texture::FromImage(std::move(halves), engine::Texture::Filter::Point);
  // Starts halfway across the texture and covers the other half. Opposite corners of the 60-pixel
  // square are sampled, so a sliver of red on either side would show.
  raw->uvRect = engine::Rect{0.5f, 0, 0.5f, 1};
  Capture();
  Rgb background = At(315, 235);
  EXPECT_EQ(At(75, 50), (Rgb{255, 0, 0})) << "the higher sorting order is on top";
  EXPECT_EQ(At(125, 50), (Rgb{0, 0, 255}));
  EXPECT_EQ(At(250, 50), background) << "a group at alpha 0 hides its graphics";
  EXPECT_EQ(At(5, 155), (Rgb{0, 0, 255})) << "the uv rect picks the texture's right half";
  EXPECT_EQ(At(55, 205), (Rgb{0, 0, 255}));
}

// Turns each colour into its opposite and makes it opaque: red (1, 0, 0) comes out as (0, 1, 1).
const char* kInvertFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D _MainTex;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(1.0 - texture(_MainTex, vUv).rgb, 1.0); }
)";

// A camera's canvas is part of the camera's image: the camera's full-screen
// pass turns it too, while an overlay canvas draws over the result untouched.
// Touches reach the overlay first, where the two overlap.
TEST_F(UiPixelTest, ACameraCanvasIsPartOfItsCamerasImageAndTheOverlayStandsOverIt) {
  if (!t.engine().window()) GTEST_SKIP() << "no offscreen GL here";
  auto* camera = engine::GameObject::Create("UiCamera")->AddComponent<engine::Camera>();
  camera->SetBackgroundColor(Color(0, 0, 0));
  // The camera's canvas is drawn even with an empty mask, so the frame holds just the background
  // colour and the UI.
  camera->SetCullingMask(0);
  camera->AddImageEffect(engine::Material::Create(engine::Shader::CreateFragment("Test/UiInvert", kInvertFragment)));
  // The sorting orders, 50 here against 0 for the overlay, point the other way from the expected
  // result: an overlay beats a camera's canvas whatever the numbers say.
  ui::Canvas* drawn = MakeCanvas("ByCamera", 50);
  drawn->renderMode = ui::Canvas::RenderMode::ScreenSpaceCamera;
  drawn->worldCamera = camera;
  ui::Canvas* overlay = MakeCanvas("Overlay", 0);
  for (ui::Canvas* c : {drawn, overlay}) {
    c->gameObject().GetComponent<ui::CanvasScaler>()->uiScaleMode = ui::CanvasScaler::ScaleMode::ConstantPixelSize;
  }
  MakeImage("red", drawn->rectTransform(), {0, 0}, {100, 100}, Color(1, 0, 0));
  MakeImage("blue", overlay->rectTransform(), {50, 0}, {100, 100}, Color(0, 0, 1));
  Capture();
  EXPECT_EQ(At(25, 50), (Rgb{0, 255, 255})) << "red, turned by the camera's pass";
  EXPECT_EQ(At(125, 50), (Rgb{0, 0, 255})) << "the overlay stands over it, though its sorting order is lower";
  EXPECT_EQ(At(250, 200), (Rgb{255, 255, 255})) << "the camera's black background, turned";
  engine::ui::UiSystem* system = engine::ui::UiSystem::Find();
  // The raycast is called directly, not from a step, so the list is brought up to date first. The
  // point (75, 50) lies in both images, and the hits come topmost first.
  system->RebuildDrawList();
  std::vector<engine::ui::RaycastResult> hits = system->events().RaycastAll(Vec2(75, 50));
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].gameObject->name(), "blue");

  // Without its camera the canvas draws as an overlay, in its sorting order.
  camera->SetEnabled(false);
  Capture();
  EXPECT_EQ(At(25, 50), (Rgb{255, 0, 0}));
  EXPECT_EQ(At(75, 50), (Rgb{255, 0, 0}));
}

}  // namespace
