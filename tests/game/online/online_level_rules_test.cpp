/*
 * Checks the pure text and byte rules that a level must meet before it is shared: its code, its
 * name, its author and its data. The tests first check the code and the name alone, then tie a
 * code to the bytes and name it is hashed from, and last put whole levels through the combined
 * check. That check returns the level's bytes, or nothing plus a reason in words, and the tests
 * match both. Most tests are tables whose rows differ from an accepted value in one respect, so a
 * failure names the rule that changed.
 */
#include "game/online/online_level_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/codec/base64.h"
#include "game/level/level_byte_converter.h"
#include "game/online/online_test_levels.h"

namespace {

using game::OnlineLevelRules;
using online_testing::Bytes;

// Both twenty-digit halves read as 1234567890123456789, which fits in 64 bits, so cases built from
// this code fail only for the change they make to it.
const std::string kCode = "0123456789012345678901234567890123456789";

struct TextCase {
  const char* what;
  std::string text;
  bool accepted;
};

// Length and digits are not enough, because each half must also fit an unsigned 64-bit number.
// 18446744073709551615 is 2^64 - 1 and passes in both halves, while a first half one higher is
// refused although the text still has forty digits.
TEST(OnlineLevelRulesTest, ALevelCodeIsFortyDigitsOfTwoHashHalves) {
  const TextCase cases[] = {
      {"forty digits", kCode, true},
      {"largest halves", "1844674407370955161518446744073709551615", true},
      {"39 digits", kCode.substr(1), false},
      {"41 digits", kCode + "0", false},
      {"a letter", kCode.substr(1) + "a", false},
      {"a half above 64 bits", "1844674407370955161600000000000000000000", false},
      {"a path", "../../../../../../../../../../../../etc/x", false},
      {"empty", "", false},
  };
  for (const auto& c : cases) EXPECT_EQ(OnlineLevelRules::IsLevelCode(c.text), c.accepted) << c.what;
}

// The limit counts bytes and leaves room for the joined file name: 159 bytes of name, one
// semicolon and 40 digits make 200, so a 160-byte name is one too long.
TEST(OnlineLevelRulesTest, ALevelNameNamesAFileInTheDataFolderOnceJoinedToItsCode) {
  const TextCase cases[] = {
      {"plain", "My level 2", true},
      {"non-ASCII", "Pálya ünnep", true},
      {"159 bytes, 200 with its code", std::string(159, 'n'), true},
      {"160 bytes", std::string(160, 'n'), false},
      {"parent folder", "../evil", false},
      {"a folder", "a/b", false},
      {"a Windows folder", "a\\b", false},
      {"hidden", ".hidden", false},
      {"the code joiner", "a;b", false},
      {"a line break", "a\nb", false},
      {"empty", "", false},
  };
  for (const auto& c : cases) EXPECT_EQ(OnlineLevelRules::IsLevelName(c.text), c.accepted) << c.what;
}

TEST(OnlineLevelRulesTest, TheCodeOfALevelIsTheLevelCodeHashOfItsBytesAndItsName) {
  const Bytes bytes = online_testing::LevelFileBytes();
  // The hash takes the name with the semicolon joiner, while LevelCode takes the bare name and has
  // to give the same digits.
  auto encoded = game::LevelByteConverter::Encode("Mine;", bytes);
  ASSERT_TRUE(encoded);
  EXPECT_EQ(OnlineLevelRules::LevelCode("Mine", bytes), encoded->hashLongPair.ToString());
  EXPECT_NE(OnlineLevelRules::LevelCode("Mine", bytes), OnlineLevelRules::LevelCode("Yours", bytes));
}

// Each rule a shared level must keep, broken once.
TEST(OnlineLevelRulesTest, ASharedLevelIsTakenOnlyWhenEveryRuleHolds) {
  const Bytes bytes = online_testing::LevelFileBytes();
  const game::MapDataStruct good = online_testing::SharedLevel("Mine", bytes);
  const Bytes bomb = online_testing::GzipBomb();
  const game::MapDataStruct bombLevel = online_testing::SharedLevel("Bomb", bomb);
  const Bytes notALevel = engine::Gzip::Compress(Bytes(100, 7));
  struct Case {
    const char* what;
    game::MapDataStruct level;
    const char* why;
  } cases[] = {
      {"a good level", good, ""},
      {"another level's code",
       [&] {
         auto m = good;
         // This code is well formed and belongs to a real level, so only comparing it with the
         // hash of the bytes can refuse it.
         m._id = online_testing::SharedLevel("Mine", online_testing::LevelFileBytes(1))._id;
         return m;
       }(),
       "not the code of the level's bytes"},
      {"a renamed level",
       [&] {
         auto m = good;
         // The name is part of the hash, so the old code no longer fits even though the bytes are
         // unchanged.
         m.name = "Renamed";
         return m;
       }(),
       "not the code"},
      {"a 39-digit code",
       [&] {
         auto m = good;
         m._id.pop_back();
         return m;
       }(),
       "not a level code"},
      {"a name with ../", online_testing::SharedLevel("../evil", bytes), "cannot name a level file"},
      {"a long author", online_testing::SharedLevel("Mine", bytes, std::string(65, 'a')), "author"},
      {"data that is not Base64",
       [&] {
         auto m = good;
         m.data = "@@@";
         return m;
       }(),
       "not Base64"},
      {"data larger than any level",
       [&] {
         auto m = good;
         m.data = std::string(OnlineLevelRules::MaxLevelDataChars() + 4, 'A');
         return m;
       }(),
       "larger than any level"},
      {"a gzip bomb", bombLevel, "does not read"},
      {"gzip that is no level", online_testing::SharedLevel("Junk", notALevel), "does not read"},
  };
  for (const auto& c : cases) {
    std::string why;
    auto taken = OnlineLevelRules::CheckSharedLevel(c.level._id, c.level.name, c.level.by, c.level.data, why);
    EXPECT_EQ(taken.has_value(), std::string(c.why).empty()) << c.what;
    // An empty reason is found in any text, so for the good level this line passes whatever why
    // holds and the line above carries the check.
    EXPECT_NE(why.find(c.why), std::string::npos) << c.what << ": " << why;
    if (taken) EXPECT_EQ(*taken, bytes) << c.what;
  }
  EXPECT_LT(bomb.size(), 128u << 10) << "the bomb is small stored";
}

TEST(OnlineLevelRulesTest, TextForALogLineIsShortAndForgesNoLine) {
  // Each line break becomes one question mark, so outside text stays on its own log line. In the
  // second check the limit of 10 counts only the kept characters, and the three dots come on top,
  // giving 13.
  EXPECT_EQ(OnlineLevelRules::ForLog("a\nERROR forged\r"), "a?ERROR forged?");
  EXPECT_EQ(OnlineLevelRules::ForLog(std::string(100, 'x'), 10), std::string(10, 'x') + "...");
}

}  // namespace
