/*
 * Pins the JSON text exchanged with the level server and the comma-and-star text in which ratings
 * wait for upload. The JSON tests write records, read them back and feed in damaged text: a single
 * record is refused as a whole, while a list drops only its bad entries. The rating tests parse,
 * append to and subtract from one string, which is the whole state of the waiting ratings.
 */
#include "game/online/level_server_protocol.h"

#include <gtest/gtest.h>

#include <string>

#include "game/online/online_level_rules.h"
#include "game/online/rated_levels.h"

namespace {

using game::LevelServerProtocol;
using P = LevelServerProtocol;

TEST(LevelServerProtocolTest, RecordsAreCompactJsonWithTheirFieldsInOrder) {
  EXPECT_EQ(P::ToJson(game::LevelDescription{"t", {{"1", "n", "b", "AA=="}}}),
            R"({"once":"t","storemap":[{"_id":"1","name":"n","by":"b","data":"AA=="}]})");
  EXPECT_EQ(P::ToJson(game::LevelStats{"", {{"1", 5, 10}, {"2", 3, 10}}}),
            R"({"once":"","stats":[{"_id":"1","score":5,"ttf":10},{"_id":"2","score":3,"ttf":10}]})");
  EXPECT_EQ(P::ToJson(game::StatResponse{"ok", "t"}), R"({"message":"ok","once":"t"})");
  // A fresh record already has "Unknown" as its author, so this is also what a reader falls back
  // on when the JSON names none.
  EXPECT_EQ(P::ToJson(game::MapDataStruct{}), R"({"_id":"","name":"","by":"Unknown","score":0,"ttl":0,"data":""})");
  // Text that is not UTF-8 is written, not lost.
  EXPECT_EQ(P::ToJson(game::StatResponse{"\xff", ""}), "{\"message\":\"\xef\xbf\xbd\",\"once\":\"\"}");
}

TEST(LevelServerProtocolTest, AReadRecordKeepsTheCreationValueOfWhatTheJsonLacks) {
  // The unknown member "extra" is ignored and does not make the record unreadable.
  auto m = P::ReadMapData(R"({"name":"n","score":7,"extra":[1,2]})");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->name, "n");
  EXPECT_EQ(m->by, "Unknown");
  EXPECT_EQ(m->score, 7);
  EXPECT_EQ(m->_id, "");
  auto round = P::ReadMapData(P::ToJson(game::MapDataStruct{"1", "n", "b", 2, 3, "AA=="}));
  ASSERT_TRUE(round);
  EXPECT_EQ(*round, (game::MapDataStruct{"1", "n", "b", 2, 3, "AA=="}));
}

TEST(LevelServerProtocolTest, TextThatIsNoRecordReadsAsNothing) {
  // A hundred nested arrays are well-formed JSON. As daily3 they would otherwise be a list with
  // one unreadable entry to skip, so refusing the whole answer shows that depth is limited.
  const std::string deep = std::string(100, '[') + std::string(100, ']');
  // Values are not converted: a quoted 5 and 1.5 are no integers, and 4294967296 is 2 to the 32nd,
  // too large for a 32-bit score.
  const char* cases[] = {
      "", "{not json", "[]", R"({"name":5})", R"({"score":"5"})", R"({"score":1.5})", R"({"score":4294967296})",
  };
  for (const char* text : cases) EXPECT_FALSE(P::ReadMapData(text)) << text;
  EXPECT_FALSE(P::ReadMapData(R"({"name":)" + deep + "}"));
  EXPECT_FALSE(P::ReadTopList(R"({"daily3":)" + deep + "}"));
  EXPECT_FALSE(P::ReadStatResponse(R"({"once":7})"));
  EXPECT_FALSE(P::ReadLevelStats(R"({"once":"","stats":[{"_id":"1","score":"x"}]})"));
  // Unlike a missing field of a map record, a missing storemap makes the description unreadable.
  EXPECT_FALSE(P::ReadLevelDescription(R"({"once":""})"));
}

TEST(LevelServerProtocolTest, AListAnswerSkipsWhatItCannotReadAndMarksWhatItLacks) {
  // The bare 7 and the record whose ttl is text are the two skipped entries; "a" and "c" close up,
  // so "c" moves to index 1.
  auto answer = P::ReadTopList(R"({"maptop":[{"name":"a"},7,{"name":"b","ttl":"x"},{"name":"c"}]})");
  ASSERT_TRUE(answer);
  EXPECT_FALSE(answer->hasDaily3);
  EXPECT_TRUE(answer->hasMaptop);
  ASSERT_EQ(answer->maptop.size(), 2u);
  EXPECT_EQ(answer->maptop[1].name, "c");
  EXPECT_EQ(answer->skipped, 2u);

  std::string many = R"({"daily3":[)";
  // The 150 empty records must outnumber kMaxListRecords, or the size check below could not hold.
  for (int i = 0; i < 150; ++i) many += std::string(i ? "," : "") + "{}";
  auto bounded = P::ReadTopList(many + "]}");
  ASSERT_TRUE(bounded);
  EXPECT_EQ(bounded->daily3.size(), game::OnlineLevelRules::kMaxListRecords);
}

const std::string kA = "1111111111111111111111111111111111111111";
const std::string kB = "1000000000000000000110000000000000000001";

TEST(RatedLevelsTest, UnreadableRatingsAreSkippedAndTheRestKept) {
  // Six entries fail: "bad", one with two fields, one with x as its rating, one rated 9, one with
  // a 3-digit code and one with four fields. The two good ones keep their order in the text.
  const std::string text = kB + ",5,10*" + "bad*" + kA + ",3*" + kA + ",x,10*" + kA + ",9,10*" + "123,4,10*" + kA +
                           ",4,10*" + kA + ",4,10,1*";
  auto parsed = game::RatedLevels::Parse(text);
  EXPECT_EQ(parsed.records, (std::vector<game::LevelStatData>{{kB, 5, 10}, {kA, 4, 10}}));
  EXPECT_EQ(parsed.skipped, 6u);
  EXPECT_TRUE(game::RatedLevels::Parse("").records.empty());
}

TEST(RatedLevelsTest, TheRecordKeepsTheNewestRatingsAndLosesOnlyWhatWasSent) {
  std::string text = "damaged*";
  // Five more than fit, so the oldest must go. Ratings cycle from 1 to 5 and codes alternate, with
  // kB on even turns; the last turn is kMaxRecords + 4, so the check for kB below relies on an
  // even kMaxRecords.
  for (std::size_t i = 0; i < game::RatedLevels::kMaxRecords + 5; ++i) {
    ASSERT_TRUE(game::RatedLevels::Append(text, i % 2 ? kA : kB, static_cast<int>(i % 5) + 1));
  }
  auto parsed = game::RatedLevels::Parse(text);
  // Appending has also cleared out the damaged entry that the text began with.
  EXPECT_EQ(parsed.skipped, 0u);
  ASSERT_EQ(parsed.records.size(), game::RatedLevels::kMaxRecords);
  EXPECT_EQ(parsed.records.back(),
            (game::LevelStatData{kB, static_cast<int>((game::RatedLevels::kMaxRecords + 4) % 5) + 1, 10}));
  EXPECT_FALSE(game::RatedLevels::Append(text, "123", 5));
  EXPECT_FALSE(game::RatedLevels::Append(text, kA, 0));

  const std::string waiting = kA + ",5,10*" + kB + ",3,10*";
  const std::vector<game::LevelStatData> sent = {{kA, 5, 10}};
  // The same rating for kA waits twice but was sent once, so one copy goes and the later one stays
  // for the next upload.
  EXPECT_EQ(game::RatedLevels::WithoutSent(waiting + kA + ",5,10*", sent), kB + ",3,10*" + kA + ",5,10*");
}

}  // namespace
