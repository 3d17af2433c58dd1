#include "game/menus/menu_pictograms.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/codec/image.h"
#include "engine/core/math_types.h"
#include "engine/render/sprite.h"
#include "engine/render/sprites.h"
#include "engine/render/texture.h"

namespace game {
namespace {

using engine::Vec2;
// Distance to a shape in the unit square (y up), negative inside.
using Shape = std::function<float(Vec2)>;

constexpr int kIconPixels = 192;
constexpr float kPi = 3.14159265f;

float Circle(Vec2 p, Vec2 c, float r) { return glm::length(p - c) - r; }

float Box(Vec2 p, Vec2 c, Vec2 half, float radius) {
  Vec2 q = glm::abs(p - c) - half + Vec2(radius);
  return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float Segment(Vec2 p, Vec2 a, Vec2 b, float r) {
  Vec2 ab = b - a;
  float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
  return glm::length(p - (a + ab * t)) - r;
}

float Polygon(Vec2 p, const std::vector<Vec2>& points) {
  float d = 1e9f;
  bool inside = false;
  for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
    d = std::min(d, Segment(p, points[j], points[i], 0));
    const Vec2 &a = points[i], &b = points[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside ? -d : d;
}

float Ring(Vec2 p, Vec2 c, float r, float half) { return std::abs(glm::length(p - c) - r) - half; }

// A union that melts the two shapes together over `k`.
float Melt(float a, float b, float k) {
  float h = std::clamp(0.5f + 0.5f * (b - a) / k, 0.0f, 1.0f);
  return b + (a - b) * h - k * h * (1 - h);
}

Vec2 Rotate(Vec2 p, Vec2 c, float radians) {
  float s = std::sin(radians), k = std::cos(radians);
  Vec2 d = p - c;
  return c + Vec2(d.x * k - d.y * s, d.x * s + d.y * k);
}

// White with the shape's coverage as alpha; `falloff` > 0 fades the inside
// out over that share of the square instead of a hard edge.
std::shared_ptr<engine::Sprite> Paint(const std::string& name, int size, const Shape& shape, float falloff = 0) {
  if (auto existing = engine::Sprites::Find(name)) return existing;
  engine::Image image(size, size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      Vec2 p((x + 0.5f) / size, 1 - (y + 0.5f) / size);
      float d = shape(p);
      float alpha = falloff > 0 ? std::clamp(-d / falloff, 0.0f, 1.0f) : std::clamp(0.5f - d * size, 0.0f, 1.0f);
      if (falloff > 0) alpha = alpha * alpha * (3 - 2 * alpha);
      std::uint8_t* px = image.Pixel(x, y);
      px[0] = px[1] = px[2] = 255;
      px[3] = static_cast<std::uint8_t>(std::lround(alpha * 255));
    }
  }
  auto sprite = engine::Sprite::Create(engine::Texture::FromImage(std::move(image)));
  engine::Sprites::Register(name, sprite);
  return sprite;
}

float Play(Vec2 p) { return Polygon(p, {{0.32f, 0.2f}, {0.32f, 0.8f}, {0.82f, 0.5f}}) - 0.05f; }

float Back(Vec2 p) {
  float d = Segment(p, {0.24f, 0.5f}, {0.78f, 0.5f}, 0.075f);
  d = std::min(d, Segment(p, {0.24f, 0.5f}, {0.5f, 0.76f}, 0.075f));
  return std::min(d, Segment(p, {0.24f, 0.5f}, {0.5f, 0.24f}, 0.075f));
}

float Lab(Vec2 p) {
  float neck = Box(p, {0.5f, 0.72f}, {0.1f, 0.14f}, 0.02f);
  float rim = Box(p, {0.5f, 0.86f}, {0.16f, 0.04f}, 0.04f);
  float body = Polygon(p, {{0.4f, 0.62f}, {0.6f, 0.62f}, {0.8f, 0.2f}, {0.2f, 0.2f}}) - 0.06f;
  float flask = std::min(Melt(neck, body, 0.06f), rim);
  // Bubbles rising in the liquid.
  float bubbles = std::min(Circle(p, {0.43f, 0.3f}, 0.055f), Circle(p, {0.58f, 0.4f}, 0.04f));
  return std::max(flask, -bubbles);
}

float Online(Vec2 p) {
  Vec2 c(0.5f, 0.5f);
  float d = Ring(p, c, 0.34f, 0.05f);
  Vec2 q = (p - c) / Vec2(0.45f, 1.0f);
  float meridian = (std::abs(glm::length(q) - 0.34f) - 0.1f) * 0.45f;
  d = std::min(d, std::max(meridian, glm::length(p - c) - 0.36f));
  d = std::min(d, Box(p, c, {0.34f, 0.035f}, 0.02f));
  return std::min(d, Box(p, c, {0.035f, 0.34f}, 0.02f));
}

float Make(Vec2 p) {
  float a = Box(p, {0.31f, 0.3f}, {0.15f, 0.15f}, 0.05f);
  float b = Box(p, {0.69f, 0.3f}, {0.15f, 0.15f}, 0.05f);
  float c = Box(Rotate(p, {0.5f, 0.68f}, 0.25f), {0.5f, 0.68f}, {0.15f, 0.15f}, 0.05f);
  return std::min({a, b, c});
}

float Editor(Vec2 p) {
  Vec2 q = Rotate(p, {0.5f, 0.5f}, -kPi / 4);
  float body = Box(q, {0.5f, 0.56f}, {0.11f, 0.26f}, 0.03f);
  float cap = Box(q, {0.5f, 0.86f}, {0.11f, 0.05f}, 0.03f);
  float band = Box(q, {0.5f, 0.77f}, {0.2f, 0.018f}, 0);
  float tip = Polygon(q, {{0.39f, 0.29f}, {0.61f, 0.29f}, {0.5f, 0.08f}}) - 0.01f;
  return std::max(std::min({body, cap, tip}), -band);
}

float Cloud(Vec2 p) {
  float d = Circle(p, {0.36f, 0.46f}, 0.16f);
  d = Melt(d, Circle(p, {0.56f, 0.56f}, 0.21f), 0.05f);
  d = Melt(d, Circle(p, {0.74f, 0.44f}, 0.14f), 0.05f);
  return Melt(d, Box(p, {0.54f, 0.38f}, {0.32f, 0.08f}, 0.08f), 0.04f);
}

float Shop(Vec2 p) {
  float bag = Polygon(p, {{0.2f, 0.58f}, {0.8f, 0.58f}, {0.76f, 0.14f}, {0.24f, 0.14f}}) - 0.04f;
  float handle = std::max(Ring(p, {0.5f, 0.62f}, 0.15f, 0.045f), 0.6f - p.y);
  float holes = std::min(Circle(p, {0.35f, 0.5f}, 0.035f), Circle(p, {0.65f, 0.5f}, 0.035f));
  return std::max(std::min(bag, handle), -holes);
}

float Gear(Vec2 p) {
  Vec2 c(0.5f, 0.5f);
  float d = Circle(p, c, 0.27f);
  for (int i = 0; i < 8; ++i) {
    Vec2 q = Rotate(p, c, i * kPi / 4);
    d = std::min(d, Box(q, {0.5f, 0.8f}, {0.07f, 0.09f}, 0.03f));
  }
  return std::max(d, -Circle(p, c, 0.11f));
}

float Lock(Vec2 p) {
  float body = Box(p, {0.5f, 0.34f}, {0.27f, 0.21f}, 0.06f);
  float shackle = std::max(Ring(p, {0.5f, 0.58f}, 0.16f, 0.055f), 0.5f - p.y);
  float hole = std::min(Circle(p, {0.5f, 0.38f}, 0.055f), Box(p, {0.5f, 0.28f}, {0.025f, 0.07f}, 0.02f));
  return std::max(std::min(body, shackle), -hole);
}

float Energy(Vec2 p) {
  return Polygon(p, {{0.6f, 0.92f}, {0.22f, 0.44f}, {0.47f, 0.44f}, {0.38f, 0.08f}, {0.8f, 0.58f}, {0.54f, 0.58f}}) -
         0.025f;
}

float Heart(Vec2 p) {
  float l = Circle(p, {0.37f, 0.6f}, 0.17f);
  float r = Circle(p, {0.63f, 0.6f}, 0.17f);
  float v = Polygon(p, {{0.22f, 0.55f}, {0.78f, 0.55f}, {0.5f, 0.16f}}) - 0.03f;
  return Melt(std::min(l, r), v, 0.04f);
}

float Video(Vec2 p) {
  float screen = Box(p, {0.5f, 0.5f}, {0.36f, 0.26f}, 0.07f);
  float play = Polygon(p, {{0.42f, 0.36f}, {0.42f, 0.64f}, {0.64f, 0.5f}}) - 0.02f;
  return std::max(screen, -play);
}

float Close(Vec2 p) {
  return std::min(Segment(p, {0.27f, 0.27f}, {0.73f, 0.73f}, 0.08f), Segment(p, {0.27f, 0.73f}, {0.73f, 0.27f}, 0.08f));
}

float Plus(Vec2 p) {
  return std::min(Segment(p, {0.5f, 0.22f}, {0.5f, 0.78f}, 0.09f), Segment(p, {0.22f, 0.5f}, {0.78f, 0.5f}, 0.09f));
}

float DropShape(Vec2 p) {
  float body = Circle(p, {0.5f, 0.42f}, 0.37f);
  return Melt(body, Circle(p, {0.5f, 0.83f}, 0.07f), 0.22f);
}

float Gift(Vec2 p) {
  float box = Box(p, {0.5f, 0.34f}, {0.28f, 0.2f}, 0.04f);
  float lid = Box(p, {0.5f, 0.6f}, {0.33f, 0.07f}, 0.04f);
  float bow = std::min(Circle(p, {0.39f, 0.76f}, 0.09f), Circle(p, {0.61f, 0.76f}, 0.09f));
  float gaps = std::min(Box(p, {0.5f, 0.45f}, {0.03f, 0.4f}, 0), Box(p, {0.5f, 0.515f}, {0.4f, 0.015f}, 0));
  return std::max(std::min({box, lid, bow}), -gaps);
}

float Check(Vec2 p) {
  return std::min(Segment(p, {0.22f, 0.52f}, {0.42f, 0.3f}, 0.085f), Segment(p, {0.42f, 0.3f}, {0.8f, 0.72f}, 0.085f));
}

struct IconEntry {
  const char* name;
  float (*shape)(Vec2);
};

constexpr IconEntry kIcons[] = {
    {"play", Play},     {"back", Back}, {"lab", Lab},       {"online", Online}, {"make", Make},   {"editor", Editor},
    {"cloud", Cloud},   {"shop", Shop}, {"gear", Gear},     {"lock", Lock},     {"energy", Energy}, {"heart", Heart},
    {"video", Video},   {"close", Close}, {"plus", Plus},   {"blob", DropShape}, {"gift", Gift}, {"check", Check},
};

static_assert(std::size(kIcons) == static_cast<std::size_t>(MenuIcon::Check) + 1, "one entry per icon");

}  // namespace

std::shared_ptr<engine::Sprite> MenuPictograms::Get(MenuIcon icon) {
  const IconEntry& entry = kIcons[static_cast<int>(icon)];
  return Paint(std::string("menus/icon-") + entry.name, kIconPixels, entry.shape);
}

std::shared_ptr<engine::Sprite> MenuPictograms::Drop() { return Paint("menus/drop", 256, DropShape); }

std::shared_ptr<engine::Sprite> MenuPictograms::SoftShadow() {
  return Paint("menus/soft-shadow", 128, [](Vec2 p) { return Circle(p, {0.5f, 0.5f}, 0.5f); }, 0.5f);
}

std::shared_ptr<engine::Sprite> MenuPictograms::Glow() {
  return Paint("menus/glow", 128, [](Vec2 p) { return Circle(p, {0.5f, 0.5f}, 0.5f); }, 0.35f);
}

}  // namespace game
