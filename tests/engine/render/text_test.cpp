/*
 * Follows text from raw bytes to pixels: decoding UTF-8, laying characters out as glyph quads and
 * carets, and drawing them in colour. The layout tests reuse and change one settings object from
 * check to check, so the order of those checks matters. The drawing test takes its expected
 * positions from the label's own layout and looks for the colours there in a rendered frame.
 */
#include "engine/render/text_layout.h"

#include <gtest/gtest.h>

#include "engine/render/text_renderer.h"
#include "engine/render/render_fixture.h"
#include "support/test_engine.h"

namespace render_test {
namespace {

using engine::Color;
using engine::TextGenerator;
using engine::TextSettings;

TEST(TextUtf8, InvalidSequencesBecomeReplacementMarks) {
  struct Case {
    std::string bytes;
    std::u32string decoded;
  };
  // A well-formed beginning that breaks off counts as one unit, so E4 B8 gives a single mark and
  // the character after it survives. Bytes that cannot begin or continue a sequence get a mark
  // each: A0 may not follow ED, so ED A0 80 gives three.
  const Case cases[] = {
      {"ab", U"ab"},
      {"\xE4\xB8\xAD", U"\u4E2D"},              // a Chinese character
      {"a\xFF" "b", U"a\uFFFDb"},                // not a lead byte
      {"\xE4\xB8", U"\uFFFD"},                   // cut short
      {"\xC0\xAF", U"\uFFFD\uFFFD"},             // overlong slash: a mark per byte
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},   // a surrogate: one mark per byte
      {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
      {"\xE4\xB8" "a", U"\uFFFDa"},                 // cut short before a good character
  };
  for (const Case& c : cases) EXPECT_EQ(TextGenerator::DecodeUtf8(c.bytes), c.decoded) << c.bytes;
}

class TextLayoutTest : public ::testing::Test {
 protected:
  testing_support::TestEngine te_;  // no window: layout needs no GL
};

TEST_F(TextLayoutTest, RichTextTagsStyleTheGlyphsAndUnknownTagsStay) {
  TextSettings settings;
  settings.fontSize = 20;
  settings.color = Color(1, 1, 1);
  auto layout = TextGenerator::Layout("a<color=#ff0000>b</color><size=40>c</size><x>", settings);
  ASSERT_EQ(layout.quads.size(), 6u);  // a, b, c, and "<x>" as written
  EXPECT_EQ(layout.quads[0].color, Color(1, 1, 1));
  EXPECT_EQ(layout.quads[1].color, Color(1, 0, 0));
  EXPECT_GT(layout.quads[2].rect.height, layout.quads[0].rect.height * 1.5f);
  auto italic = TextGenerator::Layout("<i>a</i>a", settings);
  ASSERT_EQ(italic.quads.size(), 2u);
  EXPECT_GT(italic.quads[0].slant, 0);
  EXPECT_EQ(italic.quads[1].slant, 0);
}

TEST_F(TextLayoutTest, ChineseGlyphsComeFromTheFallbackFaceAndBadBytesShowMarks) {
  TextSettings settings;
  settings.fontSize = 24;
  // Four characters are decoded, but the space draws nothing and gets no quad.
  auto layout = TextGenerator::Layout("\xE4\xB8\xAD\xE6\x96\x87 \xFF", settings);
  ASSERT_EQ(layout.quads.size(), 3u);  // two characters and one replacement mark
  for (auto& quad : layout.quads) {
    EXPECT_NE(quad.texture, nullptr);
    EXPECT_GT(quad.rect.width, 8);
  }
}

TEST_F(TextLayoutTest, WrappingAlignmentAndBestFit) {
  TextSettings settings;
  settings.fontSize = 20;
  float word = TextGenerator::PreferredSize("aaaa", settings).x;
  settings.wrap = true;
  // One word fits in this width and two do not, so each of the three words takes a line.
  settings.width = word * 1.5f;
  auto wrapped = TextGenerator::Layout("aaaa aaaa aaaa", settings);
  EXPECT_EQ(wrapped.lineCount, 3);
  EXPECT_LE(wrapped.size.x, settings.width);
  // The 14 characters, spaces included, have a caret before each and one after the last.
  EXPECT_EQ(wrapped.carets.size(), 15u);

  // A carriage return with its line feed is one break; counted apart they would give three lines.
  EXPECT_EQ(TextGenerator::Layout("aa\r\naa", settings).lineCount, 2);

  settings.wrap = false;
  settings.width = 200;
  settings.horizontalAlign = TextSettings::HorizontalAlign::Right;
  auto right = TextGenerator::Layout("aaaa", settings);
  EXPECT_NEAR(right.carets.back().x, 200, 0.5f);

  settings.bestFit = true;
  settings.bestFitMin = 8;
  settings.bestFitMax = 80;
  settings.height = 40;
  auto fitted = TextGenerator::Layout("a long line that has to shrink", settings);
  EXPECT_LT(fitted.fontSize, 80);
  EXPECT_GE(fitted.fontSize, 8);
  EXPECT_LE(fitted.size.x, 200.5f);
  // Size 0 gives no glyphs even while best fit is on with a minimum of 8.
  settings.fontSize = 0;
  EXPECT_TRUE(TextGenerator::Layout("nothing", settings).quads.empty());
}

class TextDrawing : public RenderFixture {};

TEST_F(TextDrawing, LabelShowsItsColoursWhereTheGlyphsAre) {
  // Full blocks fill their cells, so the colour at each block's centre is known.
  auto* object = engine::GameObject::Create("Label");
  auto* label = object->AddComponent<engine::TextRenderer>();
  TextSettings settings;
  settings.fontSize = 30;
  settings.color = Color(1, 0, 0);
  label->SetSettings(settings);
  label->SetPixelsPerUnit(10);  // 1 text pixel = 1 screen pixel
  label->SetText("\u2588<color=#00ff00>\u2588</color>");
  const auto& layout = label->layout();
  ASSERT_EQ(layout.quads.size(), 2u);
  const auto& frame = Frame();
  for (std::size_t i = 0; i < 2; ++i) {
    auto& q = layout.quads[i];
    // Subtracting half the layout size turns the position into an offset from the middle, which
    // the unmoved object puts at pixel (80, 60).
    engine::Vec2 centre = q.rect.center() - layout.size * 0.5f;  // pivot in the middle
    unsigned expected = i == 0 ? 0xFF0000 : 0x00FF00;
    EXPECT_EQ(At(frame, 80 + static_cast<int>(centre.x), 60 + static_cast<int>(centre.y)), expected) << i;
  }
  EXPECT_EQ(At(frame, 5, 5), kBackground);
}

}  // namespace
}  // namespace render_test
