#pragma once

#include <string>

#include "engine/render/text_layout.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text_anchor.h"

namespace engine::ui {

/// A label in its rectangle, laid out by the render layer's text generator
/// (DejaVu Sans, WenQuanYi Micro Hei for Chinese). Sizes are canvas units;
/// glyphs are drawn at the window's pixel size, so they stay sharp at any
/// scale. Unlike other graphics a text takes no raycasts unless asked, so
/// labels never block what lies under them.
class Text : public Graphic {
 public:
  const std::string& text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }

  int fontSize = 32;
  bool bold = false;
  bool italic = false;
  TextAnchor alignment = TextAnchor::UpperLeft;
  /// Breaks lines to fit the width; without it lines run past the edges.
  bool wrap = true;
  /// Picks the largest size from `resizeTextMinSize` to `resizeTextMaxSize`
  /// at which the text fits the rectangle.
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 60;
  /// Reads <b>, <i>, <color=#rrggbb[aa]> and <size=n> tags.
  bool supportRichText = true;
  float lineSpacing = 1;

  /// The layout as drawn (canvas units, relative to the rectangle's
  /// lower-left corner); laid out again when anything changed.
  const TextLayout& layout() const;
  /// The size the text takes: unbounded width, and the height at the
  /// rectangle's width when wrapping.
  Vec2 preferredSize() const override;
  void PopulateMesh(UiMesh& mesh) const override;

 protected:
  void Awake() override;

 private:
  TextSettings Settings(float scale, Vec2 box) const;
  float PixelScale() const;

  std::string text_;
  mutable TextLayout layout_;
  mutable std::string layoutText_;
  mutable TextSettings layoutSettings_;
  mutable float layoutScale_ = 0;
  mutable bool hasLayout_ = false;
};

}  // namespace engine::ui
