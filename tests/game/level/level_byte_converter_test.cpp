/*
 * Checks how a level and its text metadata are packed into one blob, how a code is derived from
 * them, and how the data is taken apart again. The blob is a 32-bit little-endian length with the
 * level bytes, then a second length with the metadata in Latin-1. Encode's data is that blob
 * followed by eight hash bytes, which is the form Decode expects. Input that does not fit this
 * layout gives an empty result.
 */
#include "game/level/level_byte_converter.h"

#include <numeric>
#include <vector>

#include <sys/mman.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using game::LevelByteConverter;
using testing::ElementsAre;

namespace {

using Bytes = std::vector<std::uint8_t>;

// The metadata length counts Latin-1 characters, not UTF-8 bytes: the text takes seven bytes in
// the source string and six in the blob, as C3 A9 shrinks to E9. The whole is 4 + 2 + 4 + 6 = 16
// bytes.
TEST(LevelByteConverterTest, BlobIsLengthsLevelBytesAndLatin1Metadata) {
  auto blob = LevelByteConverter::MakeBlob("Caf\xC3\xA9;7", Bytes{9, 8});
  ASSERT_TRUE(blob);
  EXPECT_THAT(*blob, ElementsAre(2, 0, 0, 0, 9, 8, 6, 0, 0, 0, 'C', 'a', 'f', 0xE9, ';', '7'));
}

// A character outside Latin-1 turns into one question mark however many bytes it took, and so does
// a stray byte. The literal is split before the b because b is a hex digit and would be read as
// part of the escape before it.
TEST(LevelByteConverterTest, CharactersOutsideLatin1BecomeQuestionMarks) {
  // U+65E5 (three bytes), U+1F600 (four bytes), a stray continuation byte.
  EXPECT_THAT(LevelByteConverter::ToLatin1("a\xE6\x97\xA5" "b\xF0\x9F\x98\x80\x80z"),
              ElementsAre('a', '?', 'b', '?', '?', 'z'));
  EXPECT_EQ(LevelByteConverter::FromLatin1(Bytes{'C', 0xE9}), "C\xC3\xA9");
}

TEST(LevelByteConverterTest, CodeMatchesTheIndependentlyComputedHash) {
  // From tests/data/murmur3_vectors.py.
  auto hill = LevelByteConverter::Encode("Hill;", Bytes{1, 2, 3});
  ASSERT_TRUE(hill);
  EXPECT_EQ(hill->hashLongPair.ToString(), "1544261695912844082906907434176446897064");
  Bytes twenty(20);
  std::iota(twenty.begin(), twenty.end(), 0);
  auto cafe = LevelByteConverter::Encode("Caf\xC3\xA9;7", twenty);
  ASSERT_TRUE(cafe);
  // The leading 0 is part of the code: both expected strings are 40 characters long, so a number
  // printed without padding would fail here.
  EXPECT_EQ(cafe->hashLongPair.ToString(), "0348161617456068383905526085839609513604");
}

TEST(LevelByteConverterTest, AnyChangeOfBytesOrNameChangesTheCode) {
  Bytes level{0x1F, 0x8B, 8, 0, 1, 2, 3, 4};
  auto base = LevelByteConverter::Encode("Hill;", level)->hashLongPair;
  // Encoding the same input again must give the same code, or the differences below would prove
  // nothing.
  EXPECT_EQ(LevelByteConverter::Encode("Hill;", level)->hashLongPair, base);
  Bytes changed = level;
  // One bit is enough: byte 5 goes from 2 to 3. The names below then change one letter at equal
  // length, and add one character.
  changed[5] ^= 1;
  EXPECT_NE(LevelByteConverter::Encode("Hill;", changed)->hashLongPair, base);
  EXPECT_NE(LevelByteConverter::Encode("Hilk;", level)->hashLongPair, base);
  EXPECT_NE(LevelByteConverter::Encode("Hill;1", level)->hashLongPair, base);
}

TEST(LevelByteConverterTest, DataIsTheBlobAndTheFirstHalfOfTheHashAndDecodesBack) {
  Bytes level{5, 6, 7};
  auto code = LevelByteConverter::Encode("Caf\xC3\xA9;", level);
  ASSERT_TRUE(code);
  Bytes data(code->data.begin(), code->data.end());
  auto blob = *LevelByteConverter::MakeBlob("Caf\xC3\xA9;", level);
  // The blob is 4 + 3 + 4 + 5 = 16 bytes here, so data has 24.
  ASSERT_EQ(data.size(), blob.size() + 8);
  EXPECT_TRUE(std::equal(blob.begin(), blob.end(), data.begin()));
  auto hash = code->hashLongPair.Hash();
  EXPECT_TRUE(std::equal(hash.begin(), hash.begin() + 8, data.end() - 8));

  auto decoded = LevelByteConverter::Decode(data);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->leveData, level);
  EXPECT_EQ(decoded->metaData, "Caf\xC3\xA9;");
  // The eight trailing bytes read back as val1, the first half of the pair.
  EXPECT_EQ(decoded->hash, code->hashLongPair.val1);
}

TEST(LevelByteConverterTest, LevelTooLongForItsLengthFieldGivesNoCodeRatherThanZeros) {
  // 2 GiB of address space that is never touched: the length check comes first.
  const std::size_t size = 0x80000000u;
  // The size is one more than 2147483647, the largest signed 32-bit length. An anonymous mapping
  // gets its pages on first access, so this costs address space only.
  void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  ASSERT_NE(mapped, MAP_FAILED);
  std::span<const std::uint8_t> huge(static_cast<const std::uint8_t*>(mapped), size);
  EXPECT_FALSE(LevelByteConverter::MakeBlob("Hill;", huge));
  EXPECT_FALSE(LevelByteConverter::Encode("Hill;", huge));
  // The two checks before this are EXPECT and not ASSERT, so a failure there does not return
  // before the mapping is released.
  munmap(mapped, size);
}

// Lengths are signed, so four FF bytes mean -1. The second input promises nine level bytes and
// brings two.
TEST(LevelByteConverterTest, DecodeRefusesNegativeOrOverlongLengths) {
  EXPECT_FALSE(LevelByteConverter::Decode(Bytes{0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_FALSE(LevelByteConverter::Decode(Bytes{9, 0, 0, 0, 1, 2}));
  // The level part is complete, one byte long; the metadata length after it is FE FF FF FF, which
  // is -2.
  EXPECT_FALSE(LevelByteConverter::Decode(Bytes{1, 0, 0, 0, 1, 0xFE, 0xFF, 0xFF, 0xFF}));
  // Everything but the hash.
  EXPECT_FALSE(LevelByteConverter::Decode(Bytes{1, 0, 0, 0, 1, 0, 0, 0, 0, 1, 2, 3}));
}

}  // namespace
