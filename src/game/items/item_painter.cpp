#include "game/items/item_painter.h"

#include <algorithm>
#include <cmath>

#include "engine/render/sprite.h"
#include "engine/render/sprites.h"
#include "engine/render/texture.h"

namespace game {
namespace {

float SegmentDistance(engine::Vec2 p, engine::Vec2 a, engine::Vec2 b) {
  const engine::Vec2 ab = b - a;
  const float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
  return glm::length(p - (a + ab * t));
}

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

engine::Color Darker(engine::Color c, float amount) {
  return engine::Color(c.r * (1 - amount), c.g * (1 - amount), c.b * (1 - amount), c.a);
}

engine::Color Lighter(engine::Color c, float amount) {
  return engine::Color(c.r + (1 - c.r) * amount, c.g + (1 - c.g) * amount, c.b + (1 - c.b) * amount, c.a);
}

std::shared_ptr<engine::Sprite> ItemPainter::Once(const std::string& name,
                                                  const std::function<std::shared_ptr<engine::Sprite>()>& paint) {
  if (auto made = engine::Sprites::Find(name)) return made;
  return paint();
}

ItemPainter::ItemPainter(engine::Vec2 worldSize)
    : image_(std::max(1, static_cast<int>(std::lround(Px(worldSize.x)))),
             std::max(1, static_cast<int>(std::lround(Px(worldSize.y))))),
      pixels_(static_cast<std::size_t>(image_.width) * static_cast<std::size_t>(image_.height), engine::Vec4(0)) {}

void ItemPainter::Blend(int x, int y, engine::Color c, float coverage) {
  const float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
  if (a <= 0) return;
  engine::Vec4& dst = pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(image_.width) + static_cast<std::size_t>(x)];
  const float outA = a + dst.a * (1 - a);
  const engine::Vec3 rgb = (engine::Vec3(c.r, c.g, c.b) * a + engine::Vec3(dst) * dst.a * (1 - a)) / outA;
  dst = engine::Vec4(rgb, outA);
}

void ItemPainter::Fill(const Shape& shape, const Paint& paint, float outline, engine::Color line) {
  for (int row = 0; row < image_.height; ++row) {
    for (int x = 0; x < image_.width; ++x) {
      const engine::Vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(image_.height - row) - 0.5f);
      const float d = shape(p);
      const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
      if (coverage <= 0) continue;
      engine::Color c = paint(p);
      if (outline > 0) c = engine::Color::Lerp(line, c, std::clamp(-d - outline + 0.5f, 0.0f, 1.0f));
      Blend(x, row, c, coverage);
    }
  }
}

void ItemPainter::Fill(const Shape& shape, engine::Color fill, float outline, engine::Color line) {
  Fill(shape, [fill](engine::Vec2) { return fill; }, outline, line);
}

void ItemPainter::Shadow(const Shape& shape, engine::Color color, float softness) {
  const float soft = std::max(softness, 1.0f);
  Fill(
      [&](engine::Vec2 p) { return shape(p) - soft; },
      [&](engine::Vec2 p) {
        const float t = std::clamp(-shape(p) / soft * 0.5f + 0.5f, 0.0f, 1.0f);
        return color.WithAlpha(color.a * t * t * (3 - 2 * t));
      });
}

void ItemPainter::Erase(const Shape& shape) {
  for (int row = 0; row < image_.height; ++row) {
    for (int x = 0; x < image_.width; ++x) {
      const engine::Vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(image_.height - row) - 0.5f);
      const float keep = std::clamp(shape(p) + 0.5f, 0.0f, 1.0f);
      pixels_[static_cast<std::size_t>(row) * static_cast<std::size_t>(image_.width) + static_cast<std::size_t>(x)].a *= keep;
    }
  }
}

void ItemPainter::BleedEdges() {
  const int w = image_.width, h = image_.height;
  for (int pass = 0; pass < 3; ++pass) {
    std::vector<engine::Vec4> next = pixels_;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        engine::Vec4& out = next[static_cast<std::size_t>(y * w + x)];
        if (pixels_[static_cast<std::size_t>(y * w + x)].a > 0) continue;
        engine::Vec3 sum(0);
        float weight = 0;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
            const engine::Vec4& n = pixels_[static_cast<std::size_t>(ny * w + nx)];
            if (n.a > 0 || (pass > 0 && glm::length(engine::Vec3(n)) > 0)) {
              sum += engine::Vec3(n);
              weight += 1;
            }
          }
        }
        if (weight > 0) out = engine::Vec4(sum / weight, 0);
      }
    }
    pixels_ = std::move(next);
  }
}

std::shared_ptr<engine::Sprite> ItemPainter::Register(const std::string& name, engine::Vec2 pivot, engine::Vec4 border) {
  BleedEdges();
  for (std::size_t i = 0; i < pixels_.size(); ++i) {
    std::uint8_t* px = image_.rgba.data() + i * 4;
    px[0] = Byte(pixels_[i].r);
    px[1] = Byte(pixels_[i].g);
    px[2] = Byte(pixels_[i].b);
    px[3] = Byte(pixels_[i].a);
  }
  auto sprite = engine::Sprite::Create(engine::Texture::FromImage(image_), {}, pivot, kPixelsPerUnit, border);
  engine::Sprites::Register(name, sprite);
  return sprite;
}

ItemPainter::Shape ItemPainter::Box(engine::Vec2 centre, engine::Vec2 halfSize, float radius) {
  radius = std::clamp(radius, 0.0f, std::min(halfSize.x, halfSize.y));
  return [=](engine::Vec2 p) {
    const engine::Vec2 q = glm::abs(p - centre) - (halfSize - engine::Vec2(radius));
    return glm::length(glm::max(q, engine::Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
  };
}

ItemPainter::Shape ItemPainter::Circle(engine::Vec2 centre, float radius) {
  return [=](engine::Vec2 p) { return glm::length(p - centre) - radius; };
}

ItemPainter::Shape ItemPainter::Capsule(engine::Vec2 a, engine::Vec2 b, float radius) {
  return [=](engine::Vec2 p) { return SegmentDistance(p, a, b) - radius; };
}

ItemPainter::Shape ItemPainter::Polygon(std::vector<engine::Vec2> points) {
  return [points = std::move(points)](engine::Vec2 p) {
    float d = 1e9f;
    bool inside = false;
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
      d = std::min(d, SegmentDistance(p, points[j], points[i]));
      const engine::Vec2 &a = points[i], &b = points[j];
      if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside ? -d : d;
  };
}

ItemPainter::Shape ItemPainter::Union(Shape a, Shape b) {
  return [a = std::move(a), b = std::move(b)](engine::Vec2 p) { return std::min(a(p), b(p)); };
}

ItemPainter::Shape ItemPainter::Subtract(Shape a, Shape cut) {
  return [a = std::move(a), cut = std::move(cut)](engine::Vec2 p) { return std::max(a(p), -cut(p)); };
}

ItemPainter::Shape ItemPainter::Intersect(Shape a, Shape b) {
  return [a = std::move(a), b = std::move(b)](engine::Vec2 p) { return std::max(a(p), b(p)); };
}

ItemPainter::Paint ItemPainter::Vertical(engine::Color bottom, engine::Color top, float y0, float y1) {
  return [=](engine::Vec2 p) {
    const float t = y1 != y0 ? std::clamp((p.y - y0) / (y1 - y0), 0.0f, 1.0f) : 0.0f;
    return engine::Color::Lerp(bottom, top, t);
  };
}

}  // namespace game
