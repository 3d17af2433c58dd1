#include <gtest/gtest.h>

#include <string>

#include "engine/codec/base64.h"
#include "engine/codec/gzip.h"
#include "engine/codec/image.h"

namespace {

std::vector<std::uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

TEST(Base64Test, KnownVectorsRoundTripAndRejectMalformedText) {
  struct Case {
    const char* plain;
    const char* encoded;
  } cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}};
  for (const auto& c : cases) {
    EXPECT_EQ(engine::Base64::Encode(Bytes(c.plain)), c.encoded);
    EXPECT_EQ(engine::Base64::Decode(c.encoded), Bytes(c.plain));
  }
  for (const char* bad : {"Zg=", "Z===", "Zg==Zg==", "Zm9v!A==", "Zm=v"}) {
    EXPECT_FALSE(engine::Base64::Decode(bad)) << bad;
  }
}

TEST(GzipTest, RoundTripAndBoundedInflation) {
  std::vector<std::uint8_t> data(100000);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 7 % 13);
  auto packed = engine::Gzip::Compress(data);
  ASSERT_GE(packed.size(), 18u);
  EXPECT_EQ(packed[0], 0x1f);
  EXPECT_EQ(packed[1], 0x8b);
  EXPECT_EQ(engine::Gzip::Decompress(packed, data.size()), data);
  // One byte over the bound is too much.
  EXPECT_FALSE(engine::Gzip::Decompress(packed, data.size() - 1));
  // Truncated at any point, or garbage, is rejected.
  for (std::size_t cut : {std::size_t{0}, std::size_t{5}, packed.size() / 2, packed.size() - 1}) {
    EXPECT_FALSE(engine::Gzip::Decompress(std::span(packed).first(cut), data.size())) << cut;
  }
  EXPECT_FALSE(engine::Gzip::Decompress(Bytes("not gzip at all"), 1000));
}

TEST(ImageTest, PngRoundTripKeepsEveryPixel) {
  engine::Image image(3, 2);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      std::uint8_t* p = image.Pixel(x, y);
      p[0] = static_cast<std::uint8_t>(x * 80);
      p[1] = static_cast<std::uint8_t>(y * 200);
      p[2] = 33;
      p[3] = static_cast<std::uint8_t>(255 - x);
    }
  }
  auto png = engine::EncodePng(image);
  ASSERT_FALSE(png.empty());
  auto back = engine::DecodeImage(png);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width, 3);
  EXPECT_EQ(back->height, 2);
  EXPECT_EQ(back->rgba, image.rgba);
  EXPECT_FALSE(engine::DecodeImage(Bytes("garbage")));
  EXPECT_FALSE(engine::DecodeImage(png, 5));  // over the pixel bound
}

}  // namespace
