/*
 * Turns a codepoint, size and weight into a cached glyph whose white bitmap sits in a shared atlas
 * page. GetGlyph is the main path: it starts SDL_ttf through available(), picks a face through
 * Open, measures the glyph and, when pixels are wanted, has Rasterize copy them into the last
 * page. Fonts, glyphs and pages are kept until destruction, so the raw texture pointers in glyphs
 * last as long as the library. Failed starts and font opens are remembered and not tried again.
 */
#include "engine/render/font_library.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>

#include "engine/codec/image.h"
#include "engine/core/log.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

constexpr int kPageSize = 1024;
constexpr int kMaxSize = 2047;
constexpr char32_t kReplacement = 0xFFFD;

const char* FacePath(FontLibrary::Face face) {
  switch (face) {
    case FontLibrary::Face::Regular: return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    case FontLibrary::Face::Bold: return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    case FontLibrary::Face::Cjk:
    case FontLibrary::Face::CjkBold: return "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
  }
  return "";
}

}  // namespace

FontLibrary::FontLibrary() = default;

FontLibrary::~FontLibrary() {
  // Null entries stand for failed opens. The fonts must be closed before TTF_Quit shuts the
  // library down.
  for (auto& [key, font] : fonts_) {
    if (font) TTF_CloseFont(font);
  }
  if (initialized_) TTF_Quit();
}

bool FontLibrary::available() {
  if (!initialized_ && !failed_) {
    if (TTF_Init() != 0) {
      Log::Error("Text: SDL_ttf did not start: ", TTF_GetError());
      failed_ = true;
    } else {
      initialized_ = true;
      // Opening one font now proves that the Latin face exists. If it fails, initialized_ stays
      // true so that the destructor still calls TTF_Quit.
      if (!Open(Face::Regular, 16)) failed_ = true;
    }
  }
  return initialized_ && !failed_;
}

TTF_Font* FontLibrary::Open(Face face, int size) {
  size = std::clamp(size, 1, kMaxSize);
  auto key = std::make_pair(static_cast<int>(face), size);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  TTF_Font* font = TTF_OpenFontIndex(FacePath(face), size, 0);
  if (!font) {
    Log::Error("Text: cannot open font '", FacePath(face), "': ", TTF_GetError());
  } else if (face == Face::CjkBold) {
    TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  }
  // A null font is stored as well, so a missing file costs one attempt and one log line per face
  // and size.
  fonts_.emplace(key, font);
  return font;
}

float FontLibrary::LineHeight(int size) {
  TTF_Font* font = available() ? Open(Face::Regular, size) : nullptr;
  return font ? static_cast<float>(TTF_FontLineSkip(font)) : static_cast<float>(size);
}

float FontLibrary::Ascent(int size) {
  TTF_Font* font = available() ? Open(Face::Regular, size) : nullptr;
  return font ? static_cast<float>(TTF_FontAscent(font)) : static_cast<float>(size);
}

const FontLibrary::Glyph& FontLibrary::GetGlyph(char32_t codepoint, int size, bool bold, bool withBitmap) {
  static const Glyph kNone;
  if (!available()) return kNone;
  size = std::clamp(size, 1, kMaxSize);
  // Packs bold in bit 0, the size from bit 1 and the codepoint from bit 13; sizes up to kMaxSize
  // (11 bits) cannot reach the codepoint. Bold 'A' at size 16 gives 65 * 8192 + 32 + 1 = 532513.
  std::uint64_t key = (static_cast<std::uint64_t>(codepoint) << 13) | (static_cast<std::uint64_t>(size) << 1) |
                      (bold ? 1u : 0u);
  auto it = glyphs_.find(key);
  // An entry measured without a bitmap is not enough when one is wanted; it then falls through and
  // is completed in place.
  if (it != glyphs_.end() && (it->second.hasBitmap || !withBitmap)) return it->second.glyph;

  // Latin from DejaVu, the rest (Chinese) from WenQuanYi, else a replacement mark.
  TTF_Font* font = Open(bold ? Face::Bold : Face::Regular, size);
  if (!font) return kNone;
  char32_t shown = codepoint;
  if (!TTF_GlyphIsProvided32(font, codepoint)) {
    TTF_Font* cjk = Open(bold ? Face::CjkBold : Face::Cjk, size);
    if (cjk && TTF_GlyphIsProvided32(cjk, codepoint)) {
      font = cjk;
    } else {
      shown = kReplacement;
    }
  }
  Entry& entry = glyphs_[key];
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  if (TTF_GlyphMetrics32(font, shown, &minx, &maxx, &miny, &maxy, &advance) == 0) {
    entry.glyph.advance = static_cast<float>(advance);
  }
  entry.glyph.top = static_cast<float>(TTF_FontAscent(font));
  if (withBitmap) {
    // Set before drawing, so a blank or failed glyph counts as done and keeps a null texture.
    entry.hasBitmap = true;
    if (shown != U' ' && shown != U'\t') Rasterize(font, shown, entry.glyph);
  }
  return entry.glyph;
}

void FontLibrary::Rasterize(TTF_Font* font, char32_t codepoint, Glyph& glyph) {
  SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, codepoint, SDL_Color{255, 255, 255, 255});
  if (!rendered) return;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(rendered);
  if (!rgba) return;
  int w = rgba->w, h = rgba->h;
  if (w <= 0 || h <= 0 || w + 2 > kPageSize || h + 2 > kPageSize) {
    SDL_FreeSurface(rgba);
    return;
  }
  // Fills rows left to right with one-pixel gaps. At penX_ 1000 a glyph 30 wide needs 1031 > 1024
  // and starts a new row; this runs before the page check because it moves penY_.
  if (pages_.empty() || penX_ + w + 1 > kPageSize) {
    penX_ = 1;
    penY_ += rowHeight_ + 1;
    rowHeight_ = 0;
  }
  if (pages_.empty() || penY_ + h + 1 > kPageSize) {
    auto page = Texture::FromImage(Image(kPageSize, kPageSize));
    page->SetReadable(true);
    pages_.push_back(page);
    penX_ = 1;
    penY_ = 1;
    rowHeight_ = 0;
  }
  Image cell(w, h);
  // Copied row by row since the surface's pitch may exceed w * 4 bytes.
  for (int y = 0; y < h; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
    std::memcpy(cell.Pixel(0, y), row, static_cast<std::size_t>(w) * 4);
  }
  SDL_FreeSurface(rgba);
  Texture& page = *pages_.back();
  page.SetPixels(penX_, penY_, cell);
  float size = static_cast<float>(kPageSize);
  glyph.texture = &page;
  // Page rows run from the top; texture v runs from the bottom.
  glyph.uv = Rect{static_cast<float>(penX_) / size, 1.0f - static_cast<float>(penY_ + h) / size,
                  static_cast<float>(w) / size, static_cast<float>(h) / size};
  glyph.width = static_cast<float>(w);
  glyph.height = static_cast<float>(h);
  penX_ += w + 1;
  rowHeight_ = std::max(rowHeight_, h);
}

}  // namespace engine
