/*
 * Turns UTF-8 text into positioned glyph quads and caret positions. The text is decoded and its
 * tags resolved into one flat list of styled characters, which is then measured, broken into lines
 * and placed in the box with y pointing up. Best fit runs that layout repeatedly on the same list,
 * without quads, before the final pass. Caret indices follow the flat list, so tags and carriage
 * returns have none.
 */
#include "engine/render/text_layout.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "engine/core/log.h"
#include "engine/render/font_library.h"
#include "engine/render/render_system.h"

namespace engine {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr float kItalicSlant = 0.2f;

struct StyledChar {
  char32_t codepoint;
  int size;  // as written (tags), before best-fit scaling
  bool bold;
  bool italic;
  Color color;
};

std::optional<Color> ParseColor(std::string_view value) {
  // Matching quotes around the value are dropped, so "red" in quotes reads the same as red.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  if (!value.empty() && value[0] == '#' && (value.size() == 7 || value.size() == 9)) {
    unsigned rgba = 0;
    auto [end, error] = std::from_chars(value.data() + 1, value.data() + value.size(), rgba, 16);
    // The whole value must be hex digits; "#12345g" stops early and is refused.
    if (error != std::errc() || end != value.data() + value.size()) return std::nullopt;
    if (value.size() == 7) return Color::FromHex(rgba);
    // With eight digits the last two are alpha: "#ff000080" gives ff0000 at 128 / 255, about 0.5.
    return Color::FromHex(rgba >> 8, static_cast<float>(rgba & 0xFF) / 255.0f);
  }
  static const std::pair<std::string_view, unsigned> kNames[] = {
      {"white", 0xFFFFFF}, {"black", 0x000000}, {"red", 0xFF0000},    {"green", 0x008000}, {"blue", 0x0000FF},
      {"yellow", 0xFFFF00}, {"cyan", 0x00FFFF}, {"magenta", 0xFF00FF}, {"grey", 0x808080}, {"gray", 0x808080},
      {"orange", 0xFFA500}};
  for (auto& [name, rgb] : kNames) {
    if (value == name) return Color::FromHex(rgb);
  }
  return std::nullopt;
}

// Splits rich text into styled characters. A tag that is not understood, or
// closes nothing, stays in the text as written.
std::vector<StyledChar> Parse(std::string_view text, const TextSettings& settings) {
  std::vector<StyledChar> out;
  // Counters rather than flags, so nested tags need as many closings. A style from the settings
  // counts as 1 that no closing tag can take away.
  int bold = settings.bold ? 1 : 0, italic = settings.italic ? 1 : 0;
  // The bottom entry of each stack is the settings' value and is never popped, so back() is valid
  // throughout.
  std::vector<Color> colors{settings.color};
  std::vector<int> sizes{settings.fontSize};
  auto append = [&](std::string_view plain) {
    for (char32_t c : TextGenerator::DecodeUtf8(plain)) {
      // Carriage returns of Windows line ends show nothing.
      if (c != U'\r') out.push_back({c, sizes.back(), bold > 0, italic > 0, colors.back()});
    }
  };
  std::size_t plainStart = 0;
  for (std::size_t i = 0; settings.richText && i < text.size(); ++i) {
    if (text[i] != '<') continue;
    std::size_t close = text.find('>', i);
    // No '>' is left in the rest of the text, so no further tag can follow.
    if (close == std::string_view::npos) break;
    std::string_view tag = text.substr(i + 1, close - i - 1);
    // Checks the tag; applies it (after flushing the text before it) when known.
    auto apply = [&](auto change) {
      // The text before the tag must be added before the change, as append reads the styles in
      // force at that moment.
      append(text.substr(plainStart, i - plainStart));
      change();
      return true;
    };
    int size = 0;
    std::optional<Color> color;
    bool known = false;
    if (tag == "b") {
      known = apply([&] { ++bold; });
    } else if (tag == "/b" && bold > (settings.bold ? 1 : 0)) {
      known = apply([&] { --bold; });
    } else if (tag == "i") {
      known = apply([&] { ++italic; });
    } else if (tag == "/i" && italic > (settings.italic ? 1 : 0)) {
      known = apply([&] { --italic; });
    } else if (tag.starts_with("color=") && (color = ParseColor(tag.substr(6)))) {
      known = apply([&] { colors.push_back(*color); });
    } else if (tag == "/color" && colors.size() > 1) {
      known = apply([&] { colors.pop_back(); });
    } else if (tag.starts_with("size=")) {
      auto value = tag.substr(5);
      auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), size);
      if (error == std::errc() && end == value.data() + value.size() && size > 0 && size <= 2047) {
        known = apply([&] { sizes.push_back(size); });
      }
    } else if (tag == "/size" && sizes.size() > 1) {
      known = apply([&] { sizes.pop_back(); });
    }
    // The scan moves on by one character, not past the '>', so in "a < b <b>x" the real tag inside
    // the unknown one is still found. plainStart stays, which keeps the unknown text.
    if (!known) continue;
    plainStart = close + 1;
    i = close;
  }
  // Takes the rest after the last tag, or the whole text when rich text is off.
  append(text.substr(std::min(plainStart, text.size())));
  return out;
}

// Scales a tag's size along with the base size: a 64 tag in a 32 text laid out at 20 becomes 64 *
// 20 / 32 = 40. The result is at least 1.
int ScaledSize(const StyledChar& c, int baseSize, const TextSettings& settings) {
  if (c.size == settings.fontSize) return baseSize;
  return std::max(1, static_cast<int>(std::lround(static_cast<float>(c.size) * static_cast<float>(baseSize) /
                                                  static_cast<float>(std::max(1, settings.fontSize)))));
}

// Lays out the characters at one base size in three steps: advances, line ranges, then placement.
// Carets and size are filled in either way; quads are made only when `withBitmaps` is set.
TextLayout LayoutAt(const std::vector<StyledChar>& chars, int baseSize, const TextSettings& settings,
                    FontLibrary& fonts, bool withBitmaps) {
  TextLayout layout;
  layout.fontSize = baseSize;
  layout.lineHeight = fonts.LineHeight(baseSize) * settings.lineSpacing;
  std::size_t n = chars.size();
  std::vector<float> advance(n, 0);
  std::vector<int> sizes(n, baseSize);
  for (std::size_t i = 0; i < n; ++i) {
    sizes[i] = ScaledSize(chars[i], baseSize, settings);
    // A newline keeps an advance of 0 and asks for no glyph.
    if (chars[i].codepoint != U'\n') advance[i] = fonts.GetGlyph(chars[i].codepoint, sizes[i], chars[i].bold, false).advance;
  }

  // Lines as [begin, end) ranges of characters.
  struct Line {
    std::size_t begin, end;
  };
  std::vector<Line> lines;
  bool wrap = settings.wrap && settings.width > 0;
  std::size_t start = 0, lastSpace = std::string::npos;
  float x = 0;
  for (std::size_t i = 0; i < n; ++i) {
    char32_t c = chars[i].codepoint;
    if (c == U'\n') {
      lines.push_back({start, i});
      start = i + 1;
      x = 0;
      lastSpace = std::string::npos;
      continue;
    }
    // A space never starts a new line, it hangs over the edge. The i > start test leaves a
    // character wider than the box on a line of its own instead of making empty lines.
    if (wrap && c != U' ' && x + advance[i] > settings.width && i > start) {
      // Breaking at the last space drops that space from both lines. With width 100 and 20 per
      // character, "aaa bbb" overflows at the second b: the first line is "aaa" and the next
      // starts at the first b.
      if (lastSpace != std::string::npos && lastSpace > start) {
        lines.push_back({start, lastSpace});
        start = lastSpace + 1;
      } else {
        lines.push_back({start, i});
        start = i;
      }
      x = 0;
      // The part of the word already passed moves to the new line, so its width is counted again.
      for (std::size_t k = start; k < i; ++k) x += advance[k];
      lastSpace = std::string::npos;
    }
    x += advance[i];
    if (c == U' ') lastSpace = i;
  }
  // Added even when empty: an empty text has one line, and a final newline opens another.
  lines.push_back({start, n});

  // Vertical metrics per line, then the block's placement in the box.
  std::vector<float> heights, ascents, widths;
  float total = 0;
  for (const Line& line : lines) {
    // Starting from the base size gives empty lines a height and keeps small-size tags from
    // shrinking a line.
    float height = layout.lineHeight, ascent = fonts.Ascent(baseSize), width = 0;
    for (std::size_t i = line.begin; i < line.end; ++i) {
      height = std::max(height, fonts.LineHeight(sizes[i]) * settings.lineSpacing);
      ascent = std::max(ascent, fonts.Ascent(sizes[i]));
      width += advance[i];
    }
    // Spaces at the end of a line do not count for alignment.
    for (std::size_t i = line.end; i > line.begin && chars[i - 1].codepoint == U' '; --i) width -= advance[i - 1];
    heights.push_back(height);
    ascents.push_back(ascent);
    widths.push_back(width);
    total += height;
    layout.size.x = std::max(layout.size.x, width);
  }
  layout.size.y = total;
  layout.lineCount = static_cast<int>(lines.size());

  float boxW = std::max(settings.width, 0.0f), boxH = std::max(settings.height, 0.0f);
  float top = 0;
  switch (settings.verticalAlign) {
    // `top` is the upper edge of the text block. In a box 100 high, a block of 40 starts at 100,
    // 70 or 40 for top, middle and bottom.
    case TextSettings::VerticalAlign::Top: top = boxH; break;
    case TextSettings::VerticalAlign::Middle: top = (boxH + total) / 2; break;
    case TextSettings::VerticalAlign::Bottom: top = total; break;
  }
  layout.carets.assign(n + 1, Vec2(0));
  Vec2 pen(0);
  for (std::size_t l = 0; l < lines.size(); ++l) {
    float baseline = top - ascents[l];
    float x0 = 0;
    switch (settings.horizontalAlign) {
      case TextSettings::HorizontalAlign::Left: x0 = 0; break;
      // A line wider than the box gets a negative start and sticks out equally on both sides.
      case TextSettings::HorizontalAlign::Center: x0 = (boxW - widths[l]) / 2; break;
      case TextSettings::HorizontalAlign::Right: x0 = boxW - widths[l]; break;
    }
    pen = Vec2(x0, baseline);
    for (std::size_t i = lines[l].begin; i < lines[l].end; ++i) {
      layout.carets[i] = pen;
      const StyledChar& c = chars[i];
      if (withBitmaps) {
        const FontLibrary::Glyph& glyph = fonts.GetGlyph(c.codepoint, sizes[i], c.bold, true);
        // A glyph without a texture adds no quad but still moves the pen.
        if (glyph.texture) {
          GlyphQuad quad;
          quad.texture = glyph.texture;
          // The rectangle is placed by its lower edge, while glyph.top measures from the baseline
          // to the upper one.
          quad.rect = Rect{pen.x, baseline + glyph.top - glyph.height, glyph.width, glyph.height};
          quad.uv = glyph.uv;
          quad.color = c.color;
          quad.slant = c.italic ? kItalicSlant : 0;
          layout.quads.push_back(quad);
        }
      }
      pen.x += advance[i];
    }
    // A break (newline or dropped space) after the line stands at its end.
    if (lines[l].end < n) layout.carets[lines[l].end] = pen;
    top -= heights[l];
  }
  layout.carets[n] = pen;
  return layout;
}

// Allows half a pixel of overflow. With wrapping on, only the height is tested, as lines are
// broken to the width.
bool Fits(const TextLayout& layout, const TextSettings& settings) {
  if (settings.width > 0 && !settings.wrap && layout.size.x > settings.width + 0.5f) return false;
  return settings.height <= 0 || layout.size.y <= settings.height + 0.5f;
}

}  // namespace

std::u32string TextGenerator::DecodeUtf8(std::string_view text) {
  // Each maximal invalid subsequence becomes one U+FFFD (the WHATWG decoder).
  std::u32string out;
  out.reserve(text.size());
  char32_t cp = 0;
  int needed = 0;
  unsigned lower = 0x80, upper = 0xBF;
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned b = static_cast<unsigned char>(text[i]);
    if (needed == 0) {
      if (b < 0x80) {
        out.push_back(b);
      } else if (b >= 0xC2 && b <= 0xDF) {
        needed = 1;
        cp = b & 0x1F;
      } else if (b >= 0xE0 && b <= 0xEF) {
        // The second byte's range is narrowed after four lead bytes: E0 and F0 to refuse overlong
        // forms, ED to refuse surrogates, F4 to stay within U+10FFFF.
        if (b == 0xE0) lower = 0xA0;
        if (b == 0xED) upper = 0x9F;
        needed = 2;
        cp = b & 0x0F;
      } else if (b >= 0xF0 && b <= 0xF4) {
        if (b == 0xF0) lower = 0x90;
        if (b == 0xF4) upper = 0x8F;
        needed = 3;
        cp = b & 0x07;
      } else {
        out.push_back(kReplacement);
      }
      continue;
    }
    if (b < lower || b > upper) {
      // The bad byte may start the next character: read it again.
      out.push_back(kReplacement);
      needed = 0;
      lower = 0x80;
      upper = 0xBF;
      // For E2 82 41 this gives U+FFFD and then "A". The step back cannot loop, since `needed` is
      // now 0 and the byte is read as a first one.
      --i;
      continue;
    }
    // The narrowed range holds for the second byte alone.
    lower = 0x80;
    upper = 0xBF;
    // Each following byte adds six bits: C3 A9 gives 3 * 64 + 0x29 = U+00E9.
    cp = (cp << 6) | (b & 0x3F);
    if (--needed == 0) out.push_back(cp);
  }
  // Text cut off inside a character ends with one replacement.
  if (needed > 0) out.push_back(kReplacement);
  return out;
}

TextLayout TextGenerator::Layout(std::string_view text, const TextSettings& settings) {
  RenderSystem* system = RenderSystem::Get();
  if (!system || settings.fontSize <= 0 || !system->fonts().available()) return {};
  FontLibrary& fonts = system->fonts();
  auto chars = Parse(text, settings);
  int size = settings.fontSize;
  if (settings.bestFit && (settings.width > 0 || settings.height > 0)) {
    // A minimum above the maximum is pulled down to it, and sizes below 1 are raised to 1.
    int lo = std::max(1, std::min(settings.bestFitMin, settings.bestFitMax)), hi = std::max(lo, settings.bestFitMax);
    // The largest size that fits; the smallest when none does.
    while (lo < hi) {
      // Rounded up so that the range shrinks each time: with lo = 20 and hi = 21, rounding down
      // would try 20 forever.
      int mid = (lo + hi + 1) / 2;
      if (Fits(LayoutAt(chars, mid, settings, fonts, false), settings)) {
        lo = mid;
      } else {
        hi = mid - 1;
      }
    }
    size = lo;
  }
  return LayoutAt(chars, size, settings, fonts, true);
}

Vec2 TextGenerator::PreferredSize(std::string_view text, const TextSettings& settings) {
  RenderSystem* system = RenderSystem::Get();
  if (!system || settings.fontSize <= 0 || !system->fonts().available()) return Vec2(0);
  TextSettings unbounded = settings;
  unbounded.height = 0;
  unbounded.bestFit = false;
  // Without wrapping the width does not affect the measured size; with it, the width stays as the
  // limit for line breaks.
  if (!unbounded.wrap) unbounded.width = 0;
  return LayoutAt(Parse(text, unbounded), unbounded.fontSize, unbounded, system->fonts(), false).size;
}

}  // namespace engine
