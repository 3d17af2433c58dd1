#include "game/run/effect_sprites.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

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

constexpr float kPi = std::numbers::pi_v<float>;

constexpr auto Circle = ShapeShading::Circle;
constexpr auto SmoothUnion = ShapeShading::SmoothUnion;
constexpr auto Coverage = ShapeShading::Coverage;
constexpr auto Over = ShapeShading::Over;

// `shade` gets the pixel's centre in pixels from the lower-left corner.
void Make(const char* name, int width, int height, float pixelsPerUnit, Vec2 pivot,
          const std::function<Color(Vec2)>& shade) {
  if (engine::Sprites::Has(name)) return;
  const engine::Image image = ShapeShading::Paint(
      width, height, [&](int x, int y) { return shade({x + 0.5f, height - y - 0.5f}); });
  engine::Sprites::Register(name, engine::Sprite::Create(engine::Texture::FromImage(image), {}, pivot, pixelsPerUnit));
}

// The splash: a round puddle with fat lobes and a few loose drops, in pixels
// of a 256 picture around its centre.
float Splat(Vec2 p) {
  const Vec2 c(128, 128);
  float d = Circle(p, c, 58);
  constexpr int kLobes = 9;
  for (int i = 0; i < kLobes; ++i) {
    const float angle = 2 * kPi * static_cast<float>(i) / kLobes + 0.37f * std::sin(static_cast<float>(i) * 2.3f);
    const float reach = 64 + 22 * std::abs(std::sin(static_cast<float>(i) * 1.7f));
    const float size = 15 + 9 * std::abs(std::cos(static_cast<float>(i) * 2.9f));
    const Vec2 dir(std::cos(angle), std::sin(angle));
    d = SmoothUnion(d, Circle(p, c + dir * reach, size), 22);
    // A loose drop beyond every other lobe.
    if (i % 2 == 0) d = std::min(d, Circle(p, c + dir * (reach + size + 16), size * 0.45f));
  }
  return d;
}

Color SplatShade(Vec2 p) {
  const float d = Splat(p);
  const float inside = Coverage(d);
  if (inside <= 0) return Color(0, 0, 0, 0);
  // Wet paint: a darker rim, a light sheen on the upper side.
  const float rim = std::clamp((d + 7) / 5, 0.0f, 1.0f);
  float tone = 0.95f - 0.22f * rim;
  const float sheen = Coverage((Circle(p, {110, 150}, 30)) / 6);
  Color c(tone, tone, tone, inside);
  return Over(c, Color(1, 1, 1, 0.35f * sheen * inside));
}

Color DropShade(Vec2 p) {
  const float d = Circle(p, {16, 16}, 14);
  const float sheen = Coverage(Circle(p, {12, 20}, 4));
  return Over(Color(0.9f, 0.9f, 0.9f, Coverage(d)), Color(1, 1, 1, 0.6f * sheen * Coverage(d)));
}

// A hill strip whose ridge repeats every tile: whole numbers of waves over
// the width, so the next tile goes on where this one ends.
struct Ridge {
  float base;       // pixels above the bottom
  float waves[3];   // amplitudes of 1, 2 and 3 waves per tile
  float phase[3];
  float top;        // lightness at the ridge
  float bottom;     // lightness at the foot
};

Color HillShade(Vec2 p, int width, const Ridge& r) {
  const float u = p.x / static_cast<float>(width) * 2 * kPi;
  float ridge = r.base;
  for (int k = 0; k < 3; ++k) ridge += r.waves[k] * std::sin(u * static_cast<float>(k + 1) + r.phase[k]);
  const float inside = Coverage(p.y - ridge);
  if (inside <= 0) return Color(0, 0, 0, 0);
  const float height = std::clamp(p.y / std::max(ridge, 1.0f), 0.0f, 1.0f);
  float tone = r.bottom + (r.top - r.bottom) * height;
  // A soft lit edge along the ridge.
  tone += 0.06f * std::clamp(1 - (ridge - p.y) / 10, 0.0f, 1.0f);
  return Color(tone, tone, tone, inside);
}

// A soft cloud of round puffs on a flat foot, `width` pixels wide around x.
float Cloud(Vec2 p, float x, float y, float width) {
  const float r = width / 5;
  float d = Circle(p, {x - 1.2f * r, y + 0.9f * r}, r);
  d = SmoothUnion(d, Circle(p, {x, y + 1.5f * r}, 1.35f * r), r * 0.5f);
  d = SmoothUnion(d, Circle(p, {x + 1.3f * r, y + r}, 0.95f * r), r * 0.5f);
  // The foot is flat: nothing below y.
  return std::max(d, y - p.y);
}

Color CloudShade(float d, Vec2 p, float foot) {
  const float inside = Coverage(d);
  const float tone = 0.9f + 0.1f * std::clamp((p.y - foot) / 60, 0.0f, 1.0f);
  return Color(tone, tone, tone, inside * 0.9f);
}

// The icons of the boost indicator, in pixels of a 128 picture.
float Box(Vec2 p, Vec2 centre, Vec2 half, float round) {
  const Vec2 e = glm::abs(p - centre) - half + Vec2(round);
  return glm::length(glm::max(e, Vec2(0))) + std::min(std::max(e.x, e.y), 0.0f) - round;
}

float Segment(Vec2 p, Vec2 a, Vec2 b, float radius) {
  const Vec2 pa = p - a, ba = b - a;
  const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(pa - ba * h) - radius;
}

Color IconShade(float d) {
  const float inside = Coverage(d);
  const float edge = std::clamp((d + 6) / 2, 0.0f, 1.0f);
  const float tone = 1 - 0.3f * edge;
  return Color(tone, tone, tone, inside);
}

// An arrow up over a bar: gravity turned round.
Color AntiGravityIcon(Vec2 p) {
  float d = Segment(p, {64, 42}, {64, 100}, 9);
  d = std::min(d, Segment(p, {64, 104}, {40, 80}, 9));
  d = std::min(d, Segment(p, {64, 104}, {88, 80}, 9));
  d = std::min(d, Box(p, {64, 20}, {40, 8}, 7));
  return IconShade(d);
}

// A tank with two nozzles and a flame.
Color JetPackIcon(Vec2 p) {
  float d = Box(p, {46, 72}, {18, 34}, 14);
  d = std::min(d, Box(p, {82, 72}, {18, 34}, 14));
  d = std::min(d, Box(p, {64, 90}, {30, 8}, 6));
  const float flame = SmoothUnion(Circle(p, {64, 22}, 11), Circle(p, {64, 36}, 6), 8);
  return Over(IconShade(d), IconShade(flame + 2));
}

// Three streaks behind a chevron: light speed.
Color LightSpeedIcon(Vec2 p) {
  float d = Segment(p, {66, 100}, {100, 64}, 9);
  d = std::min(d, Segment(p, {100, 64}, {66, 28}, 9));
  d = std::min(d, Segment(p, {14, 90}, {54, 90}, 7));
  d = std::min(d, Segment(p, {24, 64}, {72, 64}, 7));
  d = std::min(d, Segment(p, {14, 38}, {54, 38}, 7));
  return IconShade(d);
}

}  // namespace

void EffectSprites::Register() {
  Make(kSplat, 256, 256, 85, Vec2(0.5f), SplatShade);
  Make(kDrop, 32, 32, 100, Vec2(0.5f), DropShade);
  // Hills stand on the tile's lower-left corner; the tiles are taller than
  // the background's view, so a layer can sink a little and never shows its foot.
  constexpr int kHillWidth = 384;
  constexpr float kHillPpu = 48;
  const Ridge far{250, {34, 22, 10}, {0.3f, 1.9f, 4.1f}, 1.0f, 0.9f};
  const Ridge mid{190, {40, 18, 12}, {2.2f, 0.4f, 5.0f}, 0.9f, 0.78f};
  const Ridge near{120, {30, 26, 8}, {4.0f, 2.7f, 1.1f}, 0.8f, 0.66f};
  Make(kHillsFar, kHillWidth, 576, kHillPpu, Vec2(0), [&](Vec2 p) { return HillShade(p, kHillWidth, far); });
  Make(kHillsMid, kHillWidth, 552, kHillPpu, Vec2(0), [&](Vec2 p) { return HillShade(p, kHillWidth, mid); });
  Make(kHillsNear, kHillWidth, 528, kHillPpu, Vec2(0), [&](Vec2 p) { return HillShade(p, kHillWidth, near); });
  Make(kSkyGlow, 4, 64, 16, Vec2(0.5f, 0), [](Vec2 p) {
    return Color(1, 1, 1, 0.55f * std::clamp(1 - p.y / 64, 0.0f, 1.0f));
  });
  // Clouds over a strip twice a 16:9 view wide, far apart.
  // The strip stands on the world's y 0, so its clouds hang high above their pivot.
  Make(kClouds, 1024, 160, 96, Vec2(0, -4.6f), [](Vec2 p) {
    const float d = std::min({Cloud(p, 120, 30, 170), Cloud(p, 560, 70, 120), Cloud(p, 860, 20, 200)});
    return CloudShade(d, p, 20);
  });
  Make(kCloud, 256, 128, 96, Vec2(0.5f), [](Vec2 p) { return CloudShade(Cloud(p, 128, 16, 220), p, 16); });
  Make(kIconAntiGravity, 128, 128, 100, Vec2(0.5f), AntiGravityIcon);
  Make(kIconJetPack, 128, 128, 100, Vec2(0.5f), JetPackIcon);
  Make(kIconLightSpeed, 128, 128, 100, Vec2(0.5f), LightSpeedIcon);
}

}  // namespace game
