#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/core/math_types.h"

struct _TTF_Font;

namespace engine {

class Texture;

/// The fonts and their glyph atlases (1024x1024 pages of white glyphs with
/// alpha, tinted by vertex colour). Faces: DejaVu Sans, DejaVu Sans Bold,
/// WenQuanYi Micro Hei for what DejaVu lacks. Owned by the render system.
class FontLibrary {
 public:
  enum class Face { Regular, Bold, Cjk, CjkBold };
  struct Glyph {
    const Texture* texture = nullptr;  ///< null for an empty glyph (a space)
    Rect uv;
    float width = 0;    ///< bitmap size, pixels
    float height = 0;
    float top = 0;      ///< bitmap top above the baseline
    float advance = 0;
  };

  FontLibrary();
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  /// The glyph for `codepoint` at `size` pixels, from the face that has it
  /// (U+FFFD when none has it). `withBitmap` false: metrics only.
  const Glyph& GetGlyph(char32_t codepoint, int size, bool bold, bool withBitmap = true);
  /// Distance between baselines, and the ascent, at `size` (the Latin face's).
  float LineHeight(int size);
  float Ascent(int size);
  /// False when the fonts cannot be opened (then texts draw nothing).
  bool available();

 private:
  struct Entry {
    Glyph glyph;
    bool hasBitmap = false;
  };
  _TTF_Font* Open(Face face, int size);
  void Rasterize(_TTF_Font* font, char32_t codepoint, Glyph& glyph);

  std::map<std::pair<int, int>, _TTF_Font*> fonts_;  // (face, size)
  std::unordered_map<std::uint64_t, Entry> glyphs_;
  std::vector<std::shared_ptr<Texture>> pages_;
  int penX_ = 0, penY_ = 0, rowHeight_ = 0;
  bool initialized_ = false;
  bool failed_ = false;
};

}  // namespace engine
