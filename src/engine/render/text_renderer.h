#pragma once

#include <string>

#include "engine/render/renderer.h"
#include "engine/render/text_layout.h"

namespace engine {

/// A text in the world, laid out in pixels (see TextSettings) and drawn at
/// `pixelsPerUnit` pixels per world unit, its box's pivot at the transform.
/// Laid out again only when the text or a setting changes.
class TextRenderer : public Renderer {
 public:
  const std::string& text() const { return text_; }
  void SetText(std::string text);
  const TextSettings& settings() const { return settings_; }
  void SetSettings(const TextSettings& settings);
  void SetColor(Color color);
  void SetFontSize(int size);
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  void SetPixelsPerUnit(float ppu) { pixelsPerUnit_ = ppu > 0 ? ppu : pixelsPerUnit_; }
  /// The point of the box on the transform, 0..1 (default the centre).
  Vec2 pivot() const { return pivot_; }
  void SetPivot(Vec2 pivot) { pivot_ = pivot; }
  /// The current layout (laid out now if stale).
  const TextLayout& layout() const;

  Rect worldBounds() const override;
  void Submit(DrawBatcher& batcher) override;

 private:
  Vec2 BoxSize() const;
  std::string text_;
  TextSettings settings_;
  float pixelsPerUnit_ = 100.0f;
  Vec2 pivot_{0.5f};
  // Laid out on demand, also from the const bounds query.
  mutable TextLayout layout_;
  mutable bool stale_ = true;
};

}  // namespace engine
