/*
 * Encodes texts as QR pictures and decodes them again, then checks the drawn layout and how empty,
 * blank and transparent pictures are read.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/codec/qr_code.h"

namespace {

TEST(QrCodeTest, EncodedTextsReadBackExactly) {
  // A line break with digits, a single character, multi-byte UTF-8, and 800 characters, which need
  // a far larger symbol than the short ones.
  for (std::string text : {std::string("http://levels.example:1200/get\n1234567890123456789012345678901234567890"),
                           std::string("x"), std::string("árvíztűrő tükörfúrógép"), std::string(800, 'Q')}) {
    engine::Image image = engine::QrCode::Encode(text);
    ASSERT_FALSE(image.IsEmpty()) << text;
    EXPECT_EQ(engine::QrCode::Decode(image), text);
  }
}

TEST(QrCodeTest, ModulesAreScaledAndSurroundedByAQuietZone) {
  engine::Image image = engine::QrCode::Encode("hello", 3, 4);
  // Version 1 is 21 modules wide; four on each side are quiet.
  ASSERT_EQ(image.width, (21 + 8) * 3);
  ASSERT_EQ(image.height, image.width);
  auto grey = [&](int x, int y) { return image.Pixel(x, y)[0]; };
  // The quiet zone is 4 modules of 3 pixels, so 12 pixels are walked along the diagonal from two
  // opposite corners.
  for (int i = 0; i < 4 * 3; ++i) {
    EXPECT_EQ(grey(i, i), 255);                                   // quiet zone
    EXPECT_EQ(grey(image.width - 1 - i, image.height - 1 - i), 255);
  }
  EXPECT_EQ(grey(12, 12), 0);  // the finder pattern's first module
  // The first module covers pixels 12 to 14; this is its far corner.
  EXPECT_EQ(grey(14, 14), 0);
  EXPECT_EQ(image.Pixel(0, 0)[3], 255);  // opaque
}

TEST(QrCodeTest, PicturesWithoutACodeGiveNothingAndTransparencyReadsAsWhite) {
  EXPECT_FALSE(engine::QrCode::Decode(engine::Image()));
  engine::Image blank(64, 64);
  EXPECT_FALSE(engine::QrCode::Decode(blank));
  // Black modules on a fully transparent background (black RGB, alpha 0).
  engine::Image code = engine::QrCode::Encode("see-through");
  // White pixels become zero in all four channels. Colour is then black everywhere, and only alpha
  // still tells the modules from the background.
  for (std::size_t i = 0; i < code.rgba.size(); i += 4) {
    if (code.rgba[i] == 255) code.rgba[i] = code.rgba[i + 1] = code.rgba[i + 2] = code.rgba[i + 3] = 0;
  }
  EXPECT_EQ(engine::QrCode::Decode(code), "see-through");
}

}  // namespace
