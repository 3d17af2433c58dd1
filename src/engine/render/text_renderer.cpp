#include "engine/render/text_renderer.h"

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
  settings_.color = color;
  stale_ = true;
}
void TextRenderer::SetFontSize(int size) {
  settings_.fontSize = size;
  stale_ = true;
}
const TextLayout& TextRenderer::layout() {
  if (stale_) {
    layout_ = TextGenerator::Layout(text_, settings_);
    stale_ = false;
  }
  return layout_;
}
Rect TextRenderer::worldBounds() const { return {}; }
void TextRenderer::Submit(DrawBatcher& batcher) {}

}  // namespace engine
