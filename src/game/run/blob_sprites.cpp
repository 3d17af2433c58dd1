#include "game/run/blob_sprites.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/codec/image.h"
#include "engine/core/math_types.h"
#include "engine/render/sprite.h"
#include "engine/render/sprites.h"
#include "engine/render/texture.h"
#include "game/run/shape_shading.h"

namespace game {
namespace {

using engine::Color;
using engine::Vec2;

constexpr int kBodyPixels = 256;
constexpr float kPixelsPerUnit = kBodyPixels / BlobSprites::kBodyPictureSize;
// About 3 reference pixels at the level's usual zoom.
constexpr float kOutline = 8.5f;

// Shapes are described in units of the drop's radius, from the picture's centre.
constexpr float kRadiusPixels = BlobSprites::kBodyRadius * kPixelsPerUnit;
// The drop sits a little low in its square, so its point fits above it.
constexpr float kDropCentreY = -0.08f;

constexpr auto Circle = ShapeShading::Circle;
constexpr auto SmoothUnion = ShapeShading::SmoothUnion;
constexpr auto Coverage = ShapeShading::Coverage;
constexpr auto Over = ShapeShading::Over;

float Ellipse(Vec2 p, Vec2 centre, Vec2 radii) {
  const Vec2 q = (p - centre) / radii;
  // A distance estimate that stays good near the edge, enough for coverage.
  const float k = glm::length(q);
  return (k - 1) * std::min(radii.x, radii.y);
}

// The drop: a round body with a soft point melted onto its top.
float Drop(Vec2 p) {
  const float round = Circle(p, {0, kDropCentreY}, 1);
  const float point = Circle(p, {0.04f, kDropCentreY + 1.02f}, 0.16f);
  return SmoothUnion(round, point, 0.55f);
}

// Paints a square picture pixel by pixel; `shade` gets the point in radius
// units and the size of one pixel in the same units.
engine::Image Paint(int pixels, float radiusPixels, const std::function<Color(Vec2 p, float pixel)>& shade) {
  const float pixel = 1 / radiusPixels;
  return ShapeShading::Paint(pixels, pixels, [&](int x, int y) {
    return shade({(x + 0.5f - pixels / 2.0f) * pixel, (pixels / 2.0f - y - 0.5f) * pixel}, pixel);
  });
}

// Light greys: the renderer's colour (the recipe's) tints them, so the rim
// comes out a deep shade of it and the middle the colour itself.
Color BodyShade(Vec2 p, float pixel) {
  const float d = Drop(p) / pixel;
  const float inside = Coverage(d);
  if (inside <= 0) return Color(0, 0, 0, 0);
  const float depth = -d * pixel;  // radius units from the edge
  // Lighter toward the top, a soft darker belly, a clear darker outline.
  const float height = std::clamp((p.y - kDropCentreY + 1) / 2.2f, 0.0f, 1.0f);
  float tone = 0.80f + 0.18f * height;
  tone -= 0.12f * std::clamp(1 - depth / 0.35f, 0.0f, 1.0f) * std::clamp(1 - height * 1.6f, 0.0f, 1.0f);
  const float outline = std::clamp(kOutline + d + 0.5f, 0.0f, 1.0f);
  const Color fill(tone, tone, tone, 1);
  const Color edge(0.42f, 0.42f, 0.44f, 1);
  Color c = Color::Lerp(fill, edge, outline);
  c.a = inside;
  return c;
}

Color GlossShade(Vec2 p, float pixel) {
  // A long soft highlight on the upper left and a small bright dot beside it.
  const Vec2 q{p.x * 0.82f + p.y * 0.57f, -p.x * 0.57f + p.y * 0.82f};
  const float streak = Ellipse(q, {-0.02f, 0.66f}, {0.34f, 0.12f}) / pixel;
  const float dot = Circle(p, {-0.05f, 0.58f}, 0.065f) / pixel;
  const float soft = std::clamp(0.5f - streak / 6, 0.0f, 1.0f);
  Color c(1, 1, 1, 0.7f * soft);
  c = Over(c, Color(1, 1, 1, 0.95f * Coverage(dot)));
  return c;
}

Color EyeShade(Vec2 p, float pixel) {
  const float d = Ellipse(p, {0, 0}, {0.78f, 0.95f}) / pixel;
  const float inside = Coverage(d);
  if (inside <= 0) return Color(0, 0, 0, 0);
  const float outline = std::clamp(kOutline * 0.55f + d + 0.5f, 0.0f, 1.0f);
  Color c = Color::Lerp(Color(0.98f, 0.98f, 0.96f, 1), Color(0.18f, 0.17f, 0.23f, 1), outline);
  c.a = inside;
  return c;
}

Color PupilShade(Vec2 p, float pixel) {
  const float d = Circle(p, {0, 0}, 0.9f) / pixel;
  Color c(0.17f, 0.16f, 0.22f, Coverage(d));
  const float shine = Circle(p, {0.3f, 0.34f}, 0.26f) / pixel;
  return Over(c, Color(1, 1, 1, 0.95f * Coverage(shine) * c.a));
}

Color JetPackShade(Vec2 p, float pixel) {
  // A rounded tank with a red cap and nozzle, outlined like the blob.
  auto box = [](Vec2 q, Vec2 half, float round) {
    const Vec2 e = glm::abs(q) - half + Vec2(round);
    return glm::length(glm::max(e, Vec2(0))) + std::min(std::max(e.x, e.y), 0.0f) - round;
  };
  const float tank = box(p, {0.45f, 0.8f}, 0.4f) / pixel;
  const float nozzle = box(p - Vec2(0, -0.92f), {0.28f, 0.14f}, 0.08f) / pixel;
  const float body = std::min(tank, nozzle);
  const float inside = Coverage(body);
  if (inside <= 0) return Color(0, 0, 0, 0);
  const bool cap = p.y > 0.35f || nozzle < tank;
  const Color fill = cap ? Color::FromHex(0xE8505B) : Color::FromHex(0xB9C2CF);
  const float light = 0.1f * std::clamp(-p.x, 0.0f, 1.0f);
  const Color lit(fill.r + light, fill.g + light, fill.b + light, 1);
  const float outline = std::clamp(kOutline * 0.6f + body + 0.5f, 0.0f, 1.0f);
  Color c = Color::Lerp(lit, Color::FromHex(0x3A3446), outline);
  c.a = inside;
  return c;
}

void Make(const char* name, int pixels, float radiusPixels, float pixelsPerUnit,
          const std::function<Color(Vec2, float)>& shade) {
  if (engine::Sprites::Has(name)) return;
  auto sprite = engine::Sprite::Create(engine::Texture::FromImage(Paint(pixels, radiusPixels, shade)), {},
                                       Vec2(0.5f), pixelsPerUnit);
  engine::Sprites::Register(name, sprite);
}

}  // namespace

void BlobSprites::Register() {
  Make(kBody, kBodyPixels, kRadiusPixels, kPixelsPerUnit, BodyShade);
  Make(kGloss, kBodyPixels, kRadiusPixels, kPixelsPerUnit, GlossShade);
  // Eyes and pupils are drawn at the body's pixel density; 64 pixels hold an
  // eye of about half a unit.
  Make(kEye, 64, 30, kPixelsPerUnit, EyeShade);
  Make(kPupil, 32, 15, kPixelsPerUnit, PupilShade);
  Make(kJetPack, 96, 44, kPixelsPerUnit, JetPackShade);
}

}  // namespace game
