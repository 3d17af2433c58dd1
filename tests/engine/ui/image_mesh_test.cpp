/*
 * Checks the geometry an image generates without drawing it. PopulateMesh fills a mesh from the
 * image's current fields, and MeshBounds reduces all its batches to one box that can be compared
 * with a plain rectangle. A box says where the drawing reaches, not what shape it has inside. One
 * image is reused for the whole table, so each row sets every field and nothing carries over from
 * the row before.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "ui_fixture.h"

using engine::Rect;
using namespace ui_test;

namespace {

// The bounding box of everything the image draws, in its local space.
Rect MeshBounds(const ui::Image& image) {
  ui::UiMesh mesh;
  image.PopulateMesh(mesh);
  // Starts inside out, so the first vertex sets both corners. With no vertices hi stays below lo,
  // and the result is the empty rectangle.
  Vec2 lo(1e9f), hi(-1e9f);
  for (const auto& batch : mesh.batches()) {
    for (const auto& v : batch.vertices) {
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
    }
  }
  return hi.x < lo.x ? Rect{} : Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// Just the size of the picture matters: the tests read vertex positions, not pixels.
std::shared_ptr<engine::Sprite> Sprite(int w, int h) {
  return engine::Sprite::Create(engine::Texture::FromImage(engine::Image(w, h)));
}

TEST(ImageMeshTest, FillsAndAspectShapeWhatIsDrawn) {
  testing_support::TestEngine t;
  ui::Canvas* canvas = MakeCanvas();
  // 200 x 100, centred on its pivot: local x -100..100, y -50..50.
  auto* image = ui::RectTransform::Create("image", &canvas->rectTransform())->gameObject().AddComponent<ui::Image>();
  image->rectTransform().SetSizeDelta({200, 100});
  // A quarter of 200 is 50, so a fill from the right starts at x = 100 - 50 = 50. Three tenths of
  // 100 is 30, so one from the top starts at y = 50 - 30 = 20. The square sprite kept square takes
  // the shorter side, 100, and is centred at -50. An amount of 3 counts as 1.
  struct Case {
    const char* what;
    ui::Image::Type type;
    ui::Image::FillMethod method;
    int origin;
    float amount;
    bool preserveAspect;
    Rect expected;
  } cases[] = {
      {"simple", ui::Image::Type::Simple, {}, 0, 1, false, {-100, -50, 200, 100}},
      {"square sprite kept square", ui::Image::Type::Simple, {}, 0, 1, true, {-50, -50, 100, 100}},
      {"horizontal from the right", ui::Image::Type::Filled, ui::Image::FillMethod::Horizontal, 1, 0.25f, false,
       {50, -50, 50, 100}},
      {"vertical from the top", ui::Image::Type::Filled, ui::Image::FillMethod::Vertical, 1, 0.3f, false,
       {-100, 20, 200, 30}},
      {"radial half from the left, clockwise: the upper half", ui::Image::Type::Filled,
       ui::Image::FillMethod::Radial360, ui::Image::kRadialLeft, 0.5f, false, {-100, 0, 200, 50}},
      {"radial full", ui::Image::Type::Filled, ui::Image::FillMethod::Radial360, 0, 1, false, {-100, -50, 200, 100}},
      {"empty fill draws nothing", ui::Image::Type::Filled, ui::Image::FillMethod::Horizontal, 0, 0, false, {}},
      {"overfilled is clamped", ui::Image::Type::Filled, ui::Image::FillMethod::Vertical, 0, 3, false,
       {-100, -50, 200, 100}},
  };
  image->SetSprite(Sprite(64, 64));
  for (const Case& c : cases) {
    image->type = c.type;
    image->fillMethod = c.method;
    image->fillOrigin = c.origin;
    image->fillAmount = c.amount;
    image->preserveAspect = c.preserveAspect;
    Rect b = MeshBounds(*image);
    EXPECT_NEAR(b.x, c.expected.x, 1e-3f) << c.what;
    EXPECT_NEAR(b.y, c.expected.y, 1e-3f) << c.what;
    EXPECT_NEAR(b.width, c.expected.width, 1e-3f) << c.what;
    EXPECT_NEAR(b.height, c.expected.height, 1e-3f) << c.what;
  }

  // A rectangle of no size draws nothing, whatever the type.
  image->rectTransform().SetSizeDelta({0, 100});
  for (auto type : {ui::Image::Type::Simple, ui::Image::Type::Sliced, ui::Image::Type::Tiled, ui::Image::Type::Filled}) {
    image->type = type;
    ui::UiMesh mesh;
    image->PopulateMesh(mesh);
    EXPECT_TRUE(mesh.empty());
  }
  // The anchors are together, so the size delta is the size itself, here negative on both axes. It
  // must draw nothing, just like a zero width.
  image->rectTransform().SetSizeDelta({-10, -10});
  ui::UiMesh mesh;
  image->PopulateMesh(mesh);
  EXPECT_TRUE(mesh.empty());
}

// One tile per unit would mean 100000 x 100000 of them. At four vertices a quad the limit leaves
// room for 4096 quads and 16 more, while the box must still be 100000 wide: the count may not be
// kept down by leaving part of the rectangle bare.
TEST(ImageMeshTest, TilingATinySpriteOverAHugeRectangleStaysBounded) {
  testing_support::TestEngine t;
  ui::Canvas* canvas = MakeCanvas();
  auto* image = ui::RectTransform::Create("image", &canvas->rectTransform())->gameObject().AddComponent<ui::Image>();
  image->rectTransform().SetSizeDelta({100000, 100000});
  image->SetSprite(Sprite(1, 1));
  image->type = ui::Image::Type::Tiled;
  ui::UiMesh mesh;
  image->PopulateMesh(mesh);
  std::size_t vertices = 0;
  for (const auto& b : mesh.batches()) vertices += b.vertices.size();
  EXPECT_LE(vertices, 4u * 4096u + 64u);
  Rect b = MeshBounds(*image);
  EXPECT_NEAR(b.width, 100000, 1);
}

}  // namespace
