/*
 * Caches a pixel layout of the text and draws its glyphs as world-space quads. Setters mark the
 * cache stale, and the next bounds query or draw rebuilds it. Pivot and pixels per unit are
 * applied after layout, so changing them does not need a new one.
 */
#include "engine/render/text_renderer.h"

#include "engine/core/transform.h"

namespace engine {

void TextRenderer::SetText(std::string text) {
  if (text != text_) stale_ = true;
  text_ = std::move(text);
}
void TextRenderer::SetSettings(const TextSettings& settings) {
  settings_ = settings;
  stale_ = true;
}
void TextRenderer::SetColor(Color color) {
  // Each quad holds its own colour, so a new colour also needs a new layout.
  settings_.color = color;
  stale_ = true;
}
void TextRenderer::SetFontSize(int size) {
  settings_.fontSize = size;
  stale_ = true;
}
const TextLayout& TextRenderer::layout() const {
  if (stale_) {
    layout_ = TextGenerator::Layout(text_, settings_);
    stale_ = false;
  }
  return layout_;
}
// Reads layout_ directly, so layout() must have run first; both callers do that. A side without a
// set size takes the text's own.
Vec2 TextRenderer::BoxSize() const {
  return Vec2(settings_.width > 0 ? settings_.width : layout_.size.x,
              settings_.height > 0 ? settings_.height : layout_.size.y);
}

Rect TextRenderer::worldBounds() const {
  if (layout().quads.empty()) return {};
  Vec2 box = BoxSize();
  // With pivot (0.5, 0.5) and a 200x50 box, the lower-left corner lies at (-100, -25) from the
  // transform.
  Vec2 origin = -pivot_ * box;
  // The text may hang outside its box (unbounded or overflowing): take both.
  Vec2 lo = origin, hi = origin + box;
  for (const GlyphQuad& q : layout_.quads) {
    lo = glm::min(lo, origin + Vec2(q.rect.xMin(), q.rect.yMin()));
    // An italic glyph's top edge leans right, by 6 pixels for a slant of 0.2 and a height of 30.
    hi = glm::max(hi, origin + Vec2(q.rect.xMax() + q.slant * q.rect.height, q.rect.yMax()));
  }
  lo /= pixelsPerUnit_;
  hi /= pixelsPerUnit_;
  return LocalToWorldBounds(Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y});
}

void TextRenderer::Submit(DrawBatcher& batcher) {
  const TextLayout& laid = layout();
  if (laid.quads.empty()) return;
  const Mat4& m = transform().localToWorldMatrix();
  Vec2 origin = -pivot_ * BoxSize();
  float scale = 1.0f / pixelsPerUnit_;
  for (const GlyphQuad& q : laid.quads) {
    Vertex* v = batcher.AddQuad(MakeDrawState(q.texture));
    float lean = q.slant * q.rect.height;
    // Corners run from the lower left, counterclockwise; uvs must keep the same order.
    Vec2 corners[4] = {{q.rect.xMin(), q.rect.yMin()}, {q.rect.xMax(), q.rect.yMin()},
                       {q.rect.xMax() + lean, q.rect.yMax()}, {q.rect.xMin() + lean, q.rect.yMax()}};
    Vec2 uvs[4] = {{q.uv.xMin(), q.uv.yMin()}, {q.uv.xMax(), q.uv.yMin()}, {q.uv.xMax(), q.uv.yMax()},
                   {q.uv.xMin(), q.uv.yMax()}};
    // Scaling to world units comes before the matrix, which works on local units.
    for (int i = 0; i < 4; ++i) v[i] = {Vec2(m * Vec4((origin + corners[i]) * scale, 0, 1)), uvs[i], q.color};
  }
}

}  // namespace engine
