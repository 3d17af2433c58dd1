#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math_types.h"

namespace engine {

class Texture;

/// How a text is laid out. Sizes are pixels.
struct TextSettings {
  enum class HorizontalAlign { Left, Center, Right };
  enum class VerticalAlign { Top, Middle, Bottom };

  int fontSize = 32;
  bool bold = false;
  bool italic = false;
  Color color;
  HorizontalAlign horizontalAlign = HorizontalAlign::Left;
  VerticalAlign verticalAlign = VerticalAlign::Top;
  /// Breaks lines at spaces (and inside words longer than a line) to fit `width`.
  bool wrap = false;
  /// The box the text is aligned in; <= 0 means unbounded in that direction
  /// (then the text is aligned to the box's origin).
  float width = 0;
  float height = 0;
  /// Picks the largest size in [bestFitMin, bestFitMax] at which the text fits the box.
  bool bestFit = false;
  int bestFitMin = 10;
  int bestFitMax = 60;
  /// Reads <b> <i> <color=#rrggbb[aa]> <size=n> and their closing tags;
  /// anything else between < > is shown as written.
  bool richText = true;
  /// Multiplies the distance between lines.
  float lineSpacing = 1.0f;
};

/// One glyph to draw: a quad relative to the box's lower-left corner (y up).
struct GlyphQuad {
  const Texture* texture = nullptr;
  Rect rect;     ///< pixels
  Rect uv;       ///< texture coordinates, v up
  Color color;
  float slant = 0;  ///< italics: x shift per pixel above the quad's bottom
};

/// The result of laying out a text.
struct TextLayout {
  std::vector<GlyphQuad> quads;
  /// The size of the laid-out text (widest line, all lines), in pixels.
  Vec2 size{0};
  /// The size used (best fit's choice, else the settings' size).
  int fontSize = 0;
  int lineCount = 0;
  /// Where a caret stands before each shown character (tags removed, in
  /// order) and after the last: x and the line's baseline y, box-relative.
  std::vector<Vec2> carets;
  /// Height of one line at `fontSize`.
  float lineHeight = 0;
};

/// Lays out texts with SDL2_ttf: DejaVu Sans (and Bold) for Latin, WenQuanYi
/// Micro Hei for the glyphs DejaVu lacks (Chinese), chosen per glyph; bytes
/// that are not UTF-8 show as U+FFFD. Glyphs are drawn into shared atlas
/// textures on first use. Main thread only; works without a GL context
/// (the atlases upload when drawn).
class TextGenerator {
 public:
  /// Lays out `text` (UTF-8) by `settings`. A font size of zero or less gives an empty layout.
  static TextLayout Layout(std::string_view text, const TextSettings& settings);
  /// The size the text takes unbounded (no wrapping unless width > 0 and wrap).
  static Vec2 PreferredSize(std::string_view text, const TextSettings& settings);
  /// Decodes UTF-8, replacing every invalid sequence with U+FFFD.
  static std::u32string DecodeUtf8(std::string_view text);
};

}  // namespace engine
