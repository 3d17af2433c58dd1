/*
 * Checks the 128-bit x64 form of MurmurHash3 against a table of expected results, then its offset
 * handling, its byte order and its decimal text form. Pattern rebuilds the input for each table
 * row from its length, so the table needs to hold only lengths, seeds and results. A hash is a
 * LongPair of two 64-bit halves, with val1 first in both the byte form and the text form.
 */
#include "game/foundation/murmur_hash.h"

#include <limits>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

using game::MurmurHash;

namespace {

// One expected result: hashing Pattern(length) with seed must give val1 and val2.
struct Vector {
  std::size_t length;
  std::uint64_t seed;
  std::uint64_t val1;
  std::uint64_t val2;
};

// Output of tests/data/murmur3_vectors.py: bytes i % 251, every tail length,
// and a seed whose upper 32 bits are set (they must not count).
const Vector kVectors[] = {
  {0, 0x0ULL, 0x0000000000000000ULL, 0x0000000000000000ULL},
  {0, 0x90ULL, 0x29006AB2D464EE1DULL, 0x5C91CF79C5A55F40ULL},
  {0, 0xDEADBEEF00000090ULL, 0x29006AB2D464EE1DULL, 0x5C91CF79C5A55F40ULL},
  {1, 0x0ULL, 0x4610ABE56EFF5CB5ULL, 0x51622DAA78F83583ULL},
  {1, 0x90ULL, 0x6FBB3C84FF775408ULL, 0x98BACC317CB88417ULL},
  {1, 0xDEADBEEF00000090ULL, 0x6FBB3C84FF775408ULL, 0x98BACC317CB88417ULL},
  {7, 0x0ULL, 0xBD4C6987CA4B0D68ULL, 0x613ADDD4BD25C787ULL},
  {7, 0x90ULL, 0x8E1FD6538DA6AF8BULL, 0xA268E7BC054E17BEULL},
  {7, 0xDEADBEEF00000090ULL, 0x8E1FD6538DA6AF8BULL, 0xA268E7BC054E17BEULL},
  {8, 0x0ULL, 0x47A7E1BDD68E2FC8ULL, 0x60E6EE02EC31DCC7ULL},
  {8, 0x90ULL, 0xE57464A901B148CAULL, 0x3DAF21DB0987465BULL},
  {8, 0xDEADBEEF00000090ULL, 0xE57464A901B148CAULL, 0x3DAF21DB0987465BULL},
  {9, 0x0ULL, 0xFBB4CB0F6E812D32ULL, 0x78DE751D0200FFB9ULL},
  {9, 0x90ULL, 0x532A0D748733E808ULL, 0xE4DBD7DE17DF64C0ULL},
  {9, 0xDEADBEEF00000090ULL, 0x532A0D748733E808ULL, 0xE4DBD7DE17DF64C0ULL},
  {15, 0x0ULL, 0x47231598FD4925E9ULL, 0xCD846DEE88C67DE9ULL},
  {15, 0x90ULL, 0x1C0CABBA6ACD101BULL, 0x2C28B21E470D19E6ULL},
  {15, 0xDEADBEEF00000090ULL, 0x1C0CABBA6ACD101BULL, 0x2C28B21E470D19E6ULL},
  {16, 0x0ULL, 0x444924B591903F30ULL, 0xAB906456762FE845ULL},
  {16, 0x90ULL, 0x04E96A495E544540ULL, 0x80084201742DBB5CULL},
  {16, 0xDEADBEEF00000090ULL, 0x04E96A495E544540ULL, 0x80084201742DBB5CULL},
  {17, 0x0ULL, 0x5C76F40F9FE7C20EULL, 0xC15F026B9EDAA824ULL},
  {17, 0x90ULL, 0x6D3C7962E8C088EDULL, 0x25374B6A1349E7FBULL},
  {17, 0xDEADBEEF00000090ULL, 0x6D3C7962E8C088EDULL, 0x25374B6A1349E7FBULL},
  {31, 0x0ULL, 0x053DD3E1A32CD094ULL, 0x9EE59AEFB4005490ULL},
  {31, 0x90ULL, 0x98A1A5793D037D31ULL, 0xE421F0D412FBB020ULL},
  {31, 0xDEADBEEF00000090ULL, 0x98A1A5793D037D31ULL, 0xE421F0D412FBB020ULL},
  {32, 0x0ULL, 0xC66D9022B62F500FULL, 0x1C050A6E34C31151ULL},
  {32, 0x90ULL, 0xF278183FF67EF99CULL, 0xE11B6AFDB07D7ACBULL},
  {32, 0xDEADBEEF00000090ULL, 0xF278183FF67EF99CULL, 0xE11B6AFDB07D7ACBULL},
  {33, 0x0ULL, 0x7D41281BFABA4612ULL, 0x55AC8073A7D6A30BULL},
  {33, 0x90ULL, 0x5CB26F59C6D7C36EULL, 0xB7E9E896767E9BE8ULL},
  {33, 0xDEADBEEF00000090ULL, 0x5CB26F59C6D7C36EULL, 0xB7E9E896767E9BE8ULL},
  {100, 0x0ULL, 0xB06F9999C14051CAULL, 0x0FBD6D93C8340799ULL},
  {100, 0x90ULL, 0xDA2B1C90CBCB2541ULL, 0x1B44778BE24C9D79ULL},
  {100, 0xDEADBEEF00000090ULL, 0xDA2B1C90CBCB2541ULL, 0x1B44778BE24C9D79ULL},
};

// The bytes count up from 0 and start again at 0 after 250. This must stay in step with the data
// behind kVectors, or every row with a length above zero would fail.
std::vector<std::uint8_t> Pattern(std::size_t n) {
  std::vector<std::uint8_t> data(n);
  for (std::size_t i = 0; i < n; ++i) data[i] = static_cast<std::uint8_t>(i % 251);
  return data;
}

// The lengths sit around the edges of the 16-byte block: 15 is all tail, 16 is one block without a
// tail, 17 leaves one byte, and 100 is six blocks and 4 bytes. Rows whose seeds share the low 32
// bits, 0x90, expect equal results. With length 0 the seed alone decides: seed 0 gives zero in
// both halves, 0x90 does not.
TEST(MurmurHashTest, MatchesTheReferenceForEveryTailLengthAndIgnoresTheSeedsUpperBits) {
  for (const Vector& v : kVectors) {
    auto data = Pattern(v.length);
    MurmurHash::LongPair got = MurmurHash::Murmurhash3_x64_128(data, v.seed);
    EXPECT_EQ(got.val1, v.val1) << "length " << v.length << " seed " << v.seed;
    EXPECT_EQ(got.val2, v.val2) << "length " << v.length << " seed " << v.seed;
  }
}

TEST(MurmurHashTest, MatchesThePublishedFoxVector) {
  // The string_view leaves out the terminating zero, so 43 bytes are hashed. One byte more would
  // change the whole result.
  std::string_view fox = "The quick brown fox jumps over the lazy dog";
  auto got = MurmurHash::Murmurhash3_x64_128(
      std::span(reinterpret_cast<const std::uint8_t*>(fox.data()), fox.size()), 0);
  EXPECT_EQ(got, (MurmurHash::LongPair{0xE34BBC7BBC071B6CULL, 0x7A433CA9C49A9347ULL}));
}

TEST(MurmurHashTest, HashesTheRangeFromTheOffsetAndRefusesARangeOutsideTheKey) {
  auto data = Pattern(40);
  auto inner = Pattern(33);  // bytes 0..32; put them at offset 5 of a bigger buffer
  // The buffer is 5 bytes of 0xAA, the 33 pattern bytes and one 0xBB. Hashing 33 bytes from offset
  // 5 must equal the table row for length 33 and seed 0, which fails if a byte from either side
  // slips in.
  std::vector<std::uint8_t> padded(5, 0xAA);
  padded.insert(padded.end(), inner.begin(), inner.end());
  padded.push_back(0xBB);
  MurmurHash::LongPair out;
  ASSERT_TRUE(MurmurHash::Murmurhash3_x64_128(padded, 5, 33, 0, out));
  EXPECT_EQ(out, (MurmurHash::LongPair{0x7D41281BFABA4612ULL, 0x55AC8073A7D6A30BULL}));

  // Filled with known values to show that a refused call leaves the output alone.
  MurmurHash::LongPair untouched{1, 2};
  // The range would end at 30 + 11 = 41, one past the 40 bytes of data. The next call is refused
  // although its length is 0, because its offset 41 already lies beyond the end.
  EXPECT_FALSE(MurmurHash::Murmurhash3_x64_128(data, 30, 11, 0, untouched));
  EXPECT_FALSE(MurmurHash::Murmurhash3_x64_128(data, 41, 0, 0, untouched));
  EXPECT_EQ(untouched, (MurmurHash::LongPair{1, 2}));
}

TEST(MurmurHashTest, ByteFormIsTwoLittleEndianHalves) {
  auto bytes = MurmurHash::GetHash({1, 0});
  // The initializer sets the first byte to 1 and the rest to zero, which is the value 1 with its
  // lowest byte first.
  std::array<std::uint8_t, 16> expected{1};
  EXPECT_EQ(bytes, expected);
  // Each half lists its bytes from high to low, so writing the lowest byte first gives 1 to 8 from
  // val1 and 9 to 16 from val2.
  auto mixed = MurmurHash::LongPair{0x0807060504030201ULL, 0x100F0E0D0C0B0A09ULL}.Hash();
  for (int i = 0; i < 16; ++i) EXPECT_EQ(mixed[i], i + 1);
}

// The largest 64-bit value has exactly 20 digits, so padding to 20 gives every number the same
// width. The pair 42 and the maximum becomes 18 zeros, 42 and the 20 digits, 40 characters without
// a separator.
TEST(MurmurHashTest, TextFormIsTwoZeroPaddedTwentyDigitNumbers) {
  EXPECT_EQ(MurmurHash::ULongToString(0), "00000000000000000000");
  EXPECT_EQ(MurmurHash::ULongToString(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615");
  EXPECT_EQ((MurmurHash::LongPair{42, std::numeric_limits<std::uint64_t>::max()}.ToString()),
            "0000000000000000004218446744073709551615");
}

}  // namespace
