/*
 * Checks the byte codecs by round trips and by input they must refuse: Base64, gzip in one call,
 * gzip read in pieces, and PNG images. The one-call functions answer bad input with an empty
 * result, while the gzip reader tells through its state whether a stream ended, was cut short or
 * is damaged.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/codec/base64.h"
#include "engine/codec/gzip.h"
#include "engine/codec/image.h"

namespace {

std::vector<std::uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

TEST(Base64Test, KnownVectorsRoundTripAndRejectMalformedText) {
  // The lengths cover each padding: one byte left over gives "==", two give "=", and a multiple of
  // three gives none.
  struct Case {
    const char* plain;
    const char* encoded;
  } cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}};
  for (const auto& c : cases) {
    EXPECT_EQ(engine::Base64::Encode(Bytes(c.plain)), c.encoded);
    EXPECT_EQ(engine::Base64::Decode(c.encoded), Bytes(c.plain));
  }
  // In order: an incomplete group, a single character with padding, data after the padding, a
  // character outside the alphabet, and padding inside a group.
  for (const char* bad : {"Zg=", "Z===", "Zg==Zg==", "Zm9v!A==", "Zm=v"}) {
    EXPECT_FALSE(engine::Base64::Decode(bad)) << bad;
  }
}

TEST(GzipTest, RoundTripAndBoundedInflation) {
  std::vector<std::uint8_t> data(100000);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 7 % 13);
  auto packed = engine::Gzip::Compress(data);
  // 18 bytes are the smallest gzip frame, a 10-byte header and an 8-byte trailer; the two bytes
  // checked next are the gzip signature.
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

TEST(GzipReaderTest, ReadsAStreamInPiecesAndTellsWhereItEnds) {
  std::vector<std::uint8_t> data(70000);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 7 % 251);
  const auto packed = engine::Gzip::Compress(data);
  // The split points include both ends: nothing read before the probe, all but one byte, and
  // everything.
  for (std::size_t first : {std::size_t{0}, std::size_t{1}, std::size_t{24}, data.size() - 1, data.size()}) {
    engine::GzipReader in(packed);
    // The spare bytes let a read that runs past the data show up in the returned count.
    std::vector<std::uint8_t> out(data.size() + 10);
    EXPECT_EQ(in.Read(std::span(out).first(first)), first);
    EXPECT_EQ(in.AtEnd(), first == data.size()) << first;
    if (first < data.size()) {
      // The probe took one byte; the rest follows it.
      EXPECT_EQ(in.Read(std::span(out).subspan(first + 1)), data.size() - first - 1);
      // The probed byte was never written to `out`, so it is filled in for the comparison below,
      // though `inflated()` counts it.
      out[first] = data[first];
      EXPECT_TRUE(in.AtEnd());
    }
    EXPECT_EQ(in.state(), engine::GzipReader::State::Ended);
    EXPECT_EQ(in.inflated(), data.size());
    EXPECT_TRUE(std::equal(data.begin(), data.end(), out.begin())) << first;
    EXPECT_EQ(in.Read(out), 0u);
  }
}

TEST(GzipReaderTest, NamesACutOrDamagedStream) {
  std::vector<std::uint8_t> data(5000, 7);
  const auto packed = engine::Gzip::Compress(data);
  // Asks for one byte more than the data holds, so the read has to run on to the end of the
  // stream.
  auto stateAfterReadingAll = [&](std::vector<std::uint8_t> stored) {
    engine::GzipReader in(stored);
    std::vector<std::uint8_t> out(data.size() + 1);
    in.Read(out);
    return in.state();
  };
  using State = engine::GzipReader::State;
  for (std::size_t cut : {std::size_t{0}, std::size_t{5}, packed.size() / 2, packed.size() - 1}) {
    EXPECT_EQ(stateAfterReadingAll({packed.begin(), packed.begin() + cut}), State::Truncated) << cut;
  }
  auto badChecksum = packed;
  // The trailer is a 4-byte checksum and a 4-byte length, so the sixth byte from the end lies in
  // the checksum.
  badChecksum[badChecksum.size() - 6] ^= 0x01;
  EXPECT_EQ(stateAfterReadingAll(badChecksum), State::Damaged);
  EXPECT_EQ(stateAfterReadingAll(Bytes("not gzip at all")), State::Damaged);
  EXPECT_EQ(stateAfterReadingAll(packed), State::Ended);
}

TEST(ImageTest, PngRoundTripKeepsEveryPixel) {
  engine::Image image(3, 2);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      std::uint8_t* p = image.Pixel(x, y);
      // Each channel gets its own pattern, and alpha runs 255, 254, 253, so swapped channels or a
      // dropped alpha would show.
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
  // The picture has 3 x 2 = 6 pixels, one more than allowed here.
  EXPECT_FALSE(engine::DecodeImage(png, 5));  // over the pixel bound
}

}  // namespace
