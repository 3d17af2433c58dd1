/*
 * Checks that a picture's size can be read from its first bytes, and that the decoder turns down a
 * header declaring a huge picture.
 */
#include <gtest/gtest.h>

#include "engine/codec/image.h"

namespace {

TEST(ImageSizeTest, PngAndJpegHeadersTellTheirSizeWithoutDecoding) {
  // Unequal sides, so that swapped width and height would be noticed.
  engine::Image image(37, 19);
  auto png = engine::EncodePng(image);
  auto jpeg = engine::EncodeJpeg(image);
  EXPECT_EQ(engine::PeekPngOrJpegSize(png), std::pair(37, 19));
  EXPECT_EQ(engine::PeekPngOrJpegSize(jpeg), std::pair(37, 19));
  // 20 bytes of a PNG hold the width but stop just before the height.
  for (std::size_t cut : {std::size_t{0}, std::size_t{3}, std::size_t{20}}) {
    EXPECT_FALSE(engine::PeekPngOrJpegSize(std::span(png).first(cut))) << cut;
  }
  EXPECT_FALSE(engine::PeekPngOrJpegSize(std::span(jpeg).first(10)));
  std::vector<std::uint8_t> text = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0};
  EXPECT_FALSE(engine::PeekPngOrJpegSize(text));
}

TEST(ImageSizeTest, APictureDeclaringTooManyPixelsIsRefusedBeforeDecoding) {
  auto png = engine::EncodePng(engine::Image(2, 2));
  // 60000 x 60000 in the header of a tiny file.
  for (std::size_t at : {16u, 20u}) {
    // Big-endian: 0xea60 is 60000. The width starts at byte 16, the height at 20.
    png[at] = 0;
    png[at + 1] = 0;
    png[at + 2] = 0xea;
    png[at + 3] = 0x60;
  }
  EXPECT_EQ(engine::PeekPngOrJpegSize(png), std::pair(60000, 60000));
  EXPECT_FALSE(engine::DecodeImage(png));
}

}  // namespace
