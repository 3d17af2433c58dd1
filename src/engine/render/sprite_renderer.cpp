/*
 * Turns a sprite into quads for the batcher: a single quad in Simple mode, and otherwise a grid
 * that keeps the borders and stretches or repeats the middle. Each axis is cut on its own by
 * Segments, and Submit crosses the two lists to get the quads. LocalRect places the result around
 * the pivot and serves both the bounds and the drawing, so the two agree on size.
 */
#include "engine/render/sprite_renderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/transform.h"

namespace engine {
namespace {

// One run along an axis: from..to in local units, showing uv0..uv1.
struct Segment {
  float from, to, uv0, uv1;
};

// Splits [0, length) into the border ends (unscaled, shrunk together when
// they do not fit) and a middle that is stretched or repeated.
std::vector<Segment> Segments(float length, float tile, float startBorder, float endBorder, float uv0, float uv1,
                              float uvStart, float uvEnd, bool repeat) {
  std::vector<Segment> out;
  float borders = startBorder + endBorder;
  // Borders of 1.5 and 0.5 in a length of 1 shrink to 0.75 and 0.25, which leaves no middle. Their
  // texture ranges stay whole, so the border picture is squeezed and not cut.
  if (borders > length && borders > 0) {
    float shrink = length / borders;
    startBorder *= shrink;
    endBorder *= shrink;
  }
  float middleFrom = startBorder, middleTo = length - endBorder;
  float uvMiddleFrom = uv0 + uvStart, uvMiddleTo = uv1 - uvEnd;
  if (startBorder > 0) out.push_back({0, middleFrom, uv0, uvMiddleFrom});
  if (middleTo > middleFrom) {
    if (!repeat || tile <= 0) {
      out.push_back({middleFrom, middleTo, uvMiddleFrom, uvMiddleTo});
    } else {
      // A cap on the tile count keeps a huge size from making millions of quads.
      float step = std::max(tile, (middleTo - middleFrom) / 4096.0f);
      // The small tolerance avoids an extra sliver of a tile when rounding leaves the position
      // just short of the end.
      for (float at = middleFrom; at < middleTo - 1e-5f; at += step) {
        float end = std::min(at + step, middleTo);
        // The last tile is cut, not squeezed: a middle of 2.5 with tiles of 1 gives two full
        // pieces and one of 0.5 that shows the first half of the texture range.
        float part = (end - at) / step;
        out.push_back({at, end, uvMiddleFrom, uvMiddleFrom + (uvMiddleTo - uvMiddleFrom) * part});
      }
    }
  }
  if (endBorder > 0) out.push_back({middleTo, length, uvMiddleTo, uv1});
  return out;
}

}  // namespace

Vec2 SpriteRenderer::size() const {
  if (drawMode_ == DrawMode::Simple) return sprite_ ? sprite_->worldSize() : Vec2(0);
  return size_;
}

Rect SpriteRenderer::LocalRect() const {
  if (!sprite_) return {};
  Vec2 s = size();
  // The pivot lands on the local origin: with pivot 0.5 and width 2 the rectangle runs from -1 to
  // 1.
  Vec2 origin = -sprite_->pivot() * s;
  return Rect{origin.x, origin.y, s.x, s.y};
}

Rect SpriteRenderer::worldBounds() const {
  Rect local = LocalRect();
  if (local.width <= 0 || local.height <= 0) return {};
  return LocalToWorldBounds(local);
}

void SpriteRenderer::Submit(DrawBatcher& batcher) {
  Rect local = LocalRect();
  if (!sprite_ || local.width <= 0 || local.height <= 0) return;
  const Mat4& m = transform().localToWorldMatrix();
  DrawState state = MakeDrawState(sprite_->texture().get());
  Rect uv = sprite_->uvRect();
  auto emit = [&](float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1) {
    float sx = flipX_ ? -1.0f : 1.0f, sy = flipY_ ? -1.0f : 1.0f;
    Vertex* q = batcher.AddQuad(state);
    Vec2 corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    Vec2 uvs[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    for (int i = 0; i < 4; ++i) {
      // Only the positions are mirrored, about the pivot; the uvs stay with their corners, and
      // that is what flips the picture.
      Vec2 p(corners[i].x * sx, corners[i].y * sy);
      q[i] = {Vec2(m * Vec4(p, 0, 1)), uvs[i], color_};
    }
  };
  if (drawMode_ == DrawMode::Simple) {
    emit(local.xMin(), local.yMin(), local.xMax(), local.yMax(), uv.xMin(), uv.yMin(), uv.xMax(), uv.yMax());
    return;
  }
  float ppu = sprite_->pixelsPerUnit();
  Vec4 border = sprite_->border();
  float texW = static_cast<float>(sprite_->texture()->width()), texH = static_cast<float>(sprite_->texture()->height());
  bool tiled = drawMode_ == DrawMode::Tiled;
  // Tiles repeat the middle of the sprite at its own size.
  Vec2 tile = Vec2(sprite_->rect().width - border.x - border.z, sprite_->rect().height - border.y - border.w) / ppu;
  bool sliced = drawMode_ == DrawMode::Sliced || sprite_->hasBorder();
  // The same border is needed in two measures: 16 px at 100 pixels per unit is 0.16 local units,
  // and in a 64 px texture it is 0.25 of the uv range.
  Vec4 b = sliced ? border / ppu : Vec4(0);
  Vec4 bUv = sliced ? Vec4(border.x / texW, border.y / texH, border.z / texW, border.w / texH) : Vec4(0);
  auto xs = Segments(local.width, tile.x, b.x, b.z, uv.xMin(), uv.xMax(), bUv.x, bUv.z, tiled);
  auto ys = Segments(local.height, tile.y, b.y, b.w, uv.yMin(), uv.yMax(), bUv.y, bUv.w, tiled);
  // Sliced drawing gives at most 3 by 3 quads. Tiled drawing multiplies the tile counts of both
  // axes, so a small tile on a large size costs many.
  for (const Segment& y : ys) {
    for (const Segment& x : xs) {
      emit(local.x + x.from, local.y + y.from, local.x + x.to, local.y + y.to, x.uv0, y.uv0, x.uv1, y.uv1);
    }
  }
}

}  // namespace engine
