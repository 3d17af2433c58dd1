/*
 * Builds the geometry that shows a sprite, or a plain colour without one. PopulateMesh picks the
 * rectangle and then the path: a single quad, AddSliced for nine slices and tiling, or AddFilled
 * for a partial bar or pie. Each path pairs local positions with texture coordinates inside the
 * sprite's uvRect, so both have to be cut at matching places.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/sprite.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {
namespace {

constexpr float kReferencePixelsPerUnit = 100;
constexpr int kMaxTiles = 4096;  // a tiny sprite over a huge rectangle draws at most this many

// Gives point p the texture coordinate at the same relative place in uv, so a part of the
// rectangle shows the matching part of the sprite, not a squeezed whole. The lower bound on the
// size avoids a division by zero.
Vertex At(const Rect& r, const Rect& uv, Vec2 p, Color c) {
  Vec2 t((p.x - r.x) / std::max(r.width, 1e-6f), (p.y - r.y) / std::max(r.height, 1e-6f));
  return Vertex{p, Vec2(uv.x + t.x * uv.width, uv.y + t.y * uv.height), c};
}

}  // namespace

Vec2 Image::preferredSize() const {
  if (!sprite_) return Vec2(-1);
  // A sprite 64 pixels wide at 50 pixels per unit prefers 64 * (100 / 50) = 128 canvas units.
  return Vec2(sprite_->rect().width, sprite_->rect().height) * (kReferencePixelsPerUnit / sprite_->pixelsPerUnit());
}

void Image::SetNativeSize() {
  if (!sprite_) return;
  RectTransform& rt = rectTransform();
  Vec2 size = preferredSize();
  // The anchors are brought together first, because the size delta equals the size only when they
  // coincide.
  rt.SetAnchors(rt.anchorMin(), rt.anchorMin());
  rt.SetSizeDelta(size);
}

Rect Image::DrawRect() const {
  Rect r = rectTransform().rect();
  if (!preserveAspect || !sprite_ || sprite_->rect().height <= 0 || r.height <= 0) return r;
  float spriteRatio = sprite_->rect().width / sprite_->rect().height;
  Vec2 pivot = rectTransform().pivot();
  // The rectangle is too wide for the sprite, so the height decides. A square sprite in 200 by 100
  // gets w = 100, and a pivot of 0.5 shifts it right by 50.
  if (r.width / r.height > spriteRatio) {
    float w = r.height * spriteRatio;
    r.x += (r.width - w) * pivot.x;
    r.width = w;
  } else {
    float h = r.width / spriteRatio;
    r.y += (r.height - h) * pivot.y;
    r.height = h;
  }
  return r;
}

void Image::PopulateMesh(UiMesh& mesh) const {
  Rect r = (type == Type::Simple || type == Type::Filled) ? DrawRect() : rectTransform().rect();
  if (r.width <= 0 || r.height <= 0) return;
  bool bordered = sprite_ && sprite_->hasBorder();
  switch (type) {
    case Type::Sliced:
      if (bordered) return AddSliced(mesh, r, false);
      // Without a border there are no slices to keep apart, so the sprite is stretched as one quad
      // below.
      break;
    case Type::Tiled: return AddSliced(mesh, r, true);
    case Type::Filled: return AddFilled(mesh, r);
    case Type::Simple: break;
  }
  const Texture* texture = sprite_ ? sprite_->texture().get() : nullptr;
  Rect uv = sprite_ ? sprite_->uvRect() : Rect{0, 0, 1, 1};
  mesh.AddQuad(texture, Vec2(r.xMin(), r.yMin()), Vec2(r.xMax(), r.yMax()), Vec2(uv.xMin(), uv.yMin()),
               Vec2(uv.xMax(), uv.yMax()), color());
}

void Image::AddSliced(UiMesh& mesh, const Rect& r, bool tiled) const {
  const Texture* texture = sprite_ ? sprite_->texture().get() : nullptr;
  Rect uv = sprite_ ? sprite_->uvRect() : Rect{0, 0, 1, 1};
  Vec2 spritePixels = sprite_ ? Vec2(sprite_->rect().width, sprite_->rect().height) : Vec2(r.width, r.height);
  Vec4 border = sprite_ ? sprite_->border() : Vec4(0);
  float unitsPerPixel = sprite_ ? kReferencePixelsPerUnit / sprite_->pixelsPerUnit() : 1.0f;
  unitsPerPixel /= std::max(pixelsPerUnitMultiplier, 0.01f);
  // Border in canvas units, shrunk when the rectangle is smaller than both sides.
  Vec4 b = border * unitsPerPixel;
  if (b.x + b.z > r.width && b.x + b.z > 0) {
    // Both sides shrink by one factor, so the slices meet without crossing: borders of 30 and 10
    // in a width of 20 give k = 0.5, leaving 15 and 5.
    float k = r.width / (b.x + b.z);
    b.x *= k;
    b.z *= k;
  }
  if (b.y + b.w > r.height && b.y + b.w > 0) {
    float k = r.height / (b.y + b.w);
    b.y *= k;
    b.w *= k;
  }
  float xs[4] = {r.xMin(), r.xMin() + b.x, r.xMax() - b.z, r.xMax()};
  float ys[4] = {r.yMin(), r.yMin() + b.y, r.yMax() - b.w, r.yMax()};
  // The texture is cut by the border in sprite pixels, not by the scaled b, so a shrunken corner
  // still shows its whole slice. A left border of 16 in a sprite 64 wide cuts at a quarter of the
  // uv width.
  float us[4] = {uv.xMin(), uv.xMin() + uv.width * border.x / std::max(spritePixels.x, 1.0f),
                 uv.xMax() - uv.width * border.z / std::max(spritePixels.x, 1.0f), uv.xMax()};
  float vs[4] = {uv.yMin(), uv.yMin() + uv.height * border.y / std::max(spritePixels.y, 1.0f),
                 uv.yMax() - uv.height * border.w / std::max(spritePixels.y, 1.0f), uv.yMax()};
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      bool centre = i == 1 && j == 1;
      if (centre && !fillCenter) continue;
      Vec2 min(xs[i], ys[j]), max(xs[i + 1], ys[j + 1]);
      Vec2 uvMin(us[i], vs[j]), uvMax(us[i + 1], vs[j + 1]);
      if (!centre || !tiled) {
        mesh.AddQuad(texture, min, max, uvMin, uvMax, color());
        continue;
      }
      // The middle repeats at the sprite's middle size, the last row and
      // column cut short.
      Vec2 tile((spritePixels.x - border.x - border.z) * unitsPerPixel,
                (spritePixels.y - border.y - border.w) * unitsPerPixel);
      if (tile.x <= 0 || tile.y <= 0) continue;
      Vec2 area = max - min;
      // Tiles grow until about 64 fit along an axis: an area of 1000 by 1000 with tiles of 1 would
      // need a million quads, so the tile becomes 1000 / 64 = 15.625.
      if (std::ceil(area.x / tile.x) * std::ceil(area.y / tile.y) > kMaxTiles) {
        tile = glm::max(tile, area / std::sqrt(static_cast<float>(kMaxTiles)));
      }
      // The small margin stops accumulated rounding from adding a sliver of a row at the end.
      for (float y = min.y; y < max.y - 1e-4f; y += tile.y) {
        float y1 = std::min(y + tile.y, max.y);
        for (float x = min.x; x < max.x - 1e-4f; x += tile.x) {
          float x1 = std::min(x + tile.x, max.x);
          // The share of the tile that is left: tiles of 50 across 120 end with one 20 wide, which
          // shows the first 0.4 of the middle's texture.
          Vec2 cut((x1 - x) / tile.x, (y1 - y) / tile.y);
          mesh.AddQuad(texture, Vec2(x, y), Vec2(x1, y1), uvMin, uvMin + (uvMax - uvMin) * cut, color());
        }
      }
    }
  }
}

void Image::AddFilled(UiMesh& mesh, const Rect& r) const {
  float amount = std::clamp(fillAmount, 0.0f, 1.0f);
  if (amount <= 0) return;
  const Texture* texture = sprite_ ? sprite_->texture().get() : nullptr;
  Rect uv = sprite_ ? sprite_->uvRect() : Rect{0, 0, 1, 1};
  Color c = color();
  if (fillMethod != FillMethod::Radial360) {
    Rect part = r;
    if (fillMethod == FillMethod::Horizontal) {
      part.width = r.width * amount;
      if (fillOrigin == kOriginRight) part.x = r.xMax() - part.width;
    } else {
      part.height = r.height * amount;
      if (fillOrigin == kOriginTop) part.y = r.yMax() - part.height;
    }
    // The corners take their uv from the full rectangle, so the sprite is uncovered, not squeezed:
    // an amount of 0.25 from the left shows its left quarter.
    Vertex lo = At(r, uv, Vec2(part.xMin(), part.yMin()), c), hi = At(r, uv, Vec2(part.xMax(), part.yMax()), c);
    mesh.AddQuad(texture, lo.position, hi.position, lo.uv, hi.uv, c);
    return;
  }
  // A pie from the centre: the rectangle's edge from the start angle,
  // through the corners passed, to the end angle.
  constexpr float kPi = std::numbers::pi_v<float>;
  Vec2 centre = r.center();
  Vec2 half(r.width / 2, r.height / 2);
  // Indexed by RadialOrigin (bottom, right, top, left), as angles counted anticlockwise from the
  // right.
  float startAngles[4] = {-kPi / 2, 0, kPi / 2, kPi};
  float start = startAngles[std::clamp(fillOrigin, 0, 3)];
  float direction = fillClockwise ? -1.0f : 1.0f;
  float sweep = amount * 2 * kPi;
  auto edgePoint = [&](float angle) {
    Vec2 d(std::cos(angle), std::sin(angle));
    // Distances along the ray to the vertical and horizontal sides; the nearer one is where it
    // leaves the rectangle. A ray parallel to a side gets a huge distance, so the other side wins.
    float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e30f;
    float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e30f;
    return centre + d * std::min(tx, ty);
  };
  std::vector<Vertex> points;
  points.push_back(At(r, uv, centre, c));
  points.push_back(At(r, uv, edgePoint(start), c));
  // Corners, as angles from the start in the sweep's direction.
  std::vector<float> passed;
  for (Vec2 corner : {Vec2(half.x, half.y), Vec2(-half.x, half.y), Vec2(-half.x, -half.y), Vec2(half.x, -half.y)}) {
    float a = std::atan2(corner.y, corner.x);
    // Adding two full turns keeps the value positive for fmod. Clockwise from the bottom, a
    // square's lower left corner at -3/4 pi comes out at pi / 4.
    float along = std::fmod((a - start) * direction + 4 * kPi, 2 * kPi);
    // Corners on either end of the sweep are left out, since the end points are added separately.
    if (along > 1e-5f && along < sweep - 1e-5f) passed.push_back(along);
  }
  // The corners were listed in a fixed order, but the outline must meet them in the order of the
  // sweep.
  std::sort(passed.begin(), passed.end());
  for (float along : passed) points.push_back(At(r, uv, edgePoint(start + along * direction), c));
  points.push_back(At(r, uv, edgePoint(start + sweep * direction), c));
  // Each triangle of the fan from the centre is convex; AddPolygon fans from
  // the first point.
  mesh.AddPolygon(texture, points.data(), static_cast<int>(points.size()));
}

}  // namespace engine::ui
