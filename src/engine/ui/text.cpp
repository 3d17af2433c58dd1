/*
 * Lays out a string at window pixel size, converts the result to canvas units and emits one quad
 * per glyph. Settings gathers the public fields, scaled to pixels, and layout() caches the
 * generator's result beside the text, settings and scale that produced it. Those are compared on
 * each call, so the fields can be assigned directly without marking anything as changed.
 * PopulateMesh draws from that cache, while preferredSize measures separately and leaves it alone.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {
namespace {

// Decides whether the cached layout is still good. A setting that affects layout but is not
// compared here would leave old glyphs on screen when it alone changes.
bool SameSettings(const TextSettings& a, const TextSettings& b) {
  return a.fontSize == b.fontSize && a.bold == b.bold && a.italic == b.italic && a.color == b.color &&
         a.horizontalAlign == b.horizontalAlign && a.verticalAlign == b.verticalAlign && a.wrap == b.wrap &&
         a.width == b.width && a.height == b.height && a.bestFit == b.bestFit && a.bestFitMin == b.bestFitMin &&
         a.bestFitMax == b.bestFitMax && a.richText == b.richText && a.lineSpacing == b.lineSpacing;
}

// Keeps at least one pixel: size 10 at scale 0.04 rounds to 0 and becomes 1.
int Scaled(int size, float scale) { return std::max(1, static_cast<int>(std::lround(size * scale))); }

}  // namespace

void Text::Awake() {
  Graphic::Awake();
  // Overwrites a value set before Awake, so a text that should take raycasts must be told so
  // afterwards.
  raycastTarget = false;
}

// Window pixels per canvas unit, from the transform's scale.
float Text::PixelScale() const {
  float s = std::abs(transform().lossyScale().y);
  // A scale near zero counts as 1, because layout() and preferredSize() divide by it.
  return s > 1e-4f ? s : 1.0f;
}

TextSettings Text::Settings(float scale, Vec2 box) const {
  TextSettings s;
  s.fontSize = Scaled(fontSize, scale);
  s.bold = bold;
  s.italic = italic;
  s.color = color();
  // Relies on TextAnchor listing its values row by row in threes: MiddleRight is 5, which gives
  // column 2 and row 1.
  int column = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
  s.horizontalAlign = column == 0   ? TextSettings::HorizontalAlign::Left
                      : column == 1 ? TextSettings::HorizontalAlign::Center
                                    : TextSettings::HorizontalAlign::Right;
  s.verticalAlign = row == 0   ? TextSettings::VerticalAlign::Top
                    : row == 1 ? TextSettings::VerticalAlign::Middle
                               : TextSettings::VerticalAlign::Bottom;
  s.wrap = wrap;
  s.width = box.x * scale;
  s.height = box.y * scale;
  s.bestFit = resizeTextForBestFit;
  s.bestFitMin = Scaled(resizeTextMinSize, scale);
  s.bestFitMax = Scaled(resizeTextMaxSize, scale);
  s.richText = supportRichText;
  s.lineSpacing = lineSpacing;
  return s;
}

// Returns a reference to the cache, which a later call overwrites in place once something has
// changed.
const TextLayout& Text::layout() const {
  float scale = PixelScale();
  Rect r = rectTransform().rect();
  TextSettings s = Settings(scale, Vec2(r.width, r.height));
  // The scale has its own test because the cached quads were divided by it, so matching settings
  // alone don't make them valid.
  if (hasLayout_ && scale == layoutScale_ && text_ == layoutText_ && SameSettings(s, layoutSettings_)) return layout_;
  layout_ = TextGenerator::Layout(text_, s);
  // Back from window pixels to canvas units.
  for (GlyphQuad& q : layout_.quads) q.rect = Rect{q.rect.x / scale, q.rect.y / scale, q.rect.width / scale, q.rect.height / scale};
  for (Vec2& caret : layout_.carets) caret /= scale;
  layout_.size /= scale;
  layout_.lineHeight /= scale;
  layoutText_ = text_;
  layoutSettings_ = s;
  layoutScale_ = scale;
  hasLayout_ = true;
  return layout_;
}

Vec2 Text::preferredSize() const {
  float scale = PixelScale();
  Rect r = rectTransform().rect();
  TextSettings unbounded = Settings(scale, Vec2(0));
  // With best fit and wrapping off, the width is that of the unbroken lines at the full font size,
  // whatever the rectangle is now.
  unbounded.bestFit = false;
  unbounded.wrap = false;
  float width = TextGenerator::PreferredSize(text_, unbounded).x / scale;
  // When wrapping, the height depends on the rectangle's current width, so set that width before
  // asking.
  float height = TextGenerator::PreferredSize(text_, Settings(scale, Vec2(wrap ? r.width : 0, 0))).y / scale;
  return Vec2(width, height);
}

void Text::PopulateMesh(UiMesh& mesh) const {
  const TextLayout& l = layout();
  Rect r = rectTransform().rect();
  Vec2 origin(r.x, r.y);
  for (const GlyphQuad& q : l.quads) {
    Vec2 min = origin + Vec2(q.rect.x, q.rect.y), max = min + Vec2(q.rect.width, q.rect.height);
    // Only the top corners shift, which slants the glyph about its base: a slant of 0.2 on a
    // height of 10 moves them 2 units.
    float lean = q.slant * q.rect.height;
    Vertex corners[4] = {
        {min, Vec2(q.uv.xMin(), q.uv.yMin()), q.color},
        {Vec2(min.x + lean, max.y), Vec2(q.uv.xMin(), q.uv.yMax()), q.color},
        {Vec2(max.x + lean, max.y), Vec2(q.uv.xMax(), q.uv.yMax()), q.color},
        {Vec2(max.x, min.y), Vec2(q.uv.xMax(), q.uv.yMin()), q.color},
    };
    mesh.AddPolygon(q.texture, corners, 4);
  }
}

}  // namespace engine::ui
