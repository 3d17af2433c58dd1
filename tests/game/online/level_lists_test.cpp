/*
 * Checks the static helpers that sort level files by name, split a star total into stages and
 * recognise a scanned level text. The file test writes real files into a temporary folder first,
 * because the listings are read from disk. The other two tests are tables of inputs and expected
 * results that need no files.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/storage/atomic_file.h"
#include "game/online/level_lists.h"
#include "game/online/level_server_settings.h"
#include "game/online/online_test_levels.h"
#include "support/test_engine.h"

namespace {

using game::LevelLists;

// Two runs of 20 digits, together the 40 digits that a level code must have.
const std::string kCode = "12345678901234567890" "09876543210987654321";

TEST(LevelListsTest, OwnAndDownloadedFilesAreToldApartAndAutosavesAndBadNamesLeftOut) {
  testing_support::TempDir folder("vrel-level-lists");
  for (const std::string& file : std::vector<std::string>{"a.bytes", "b;" + kCode + ".bytes", "c;123.bytes", "x AUTOSAVE.bytes",
                                 "AUTOSAVE;" + kCode + ".bytes", "notes.txt"}) {
    ASSERT_TRUE(engine::AtomicFile::Write(folder.path() / file, online_testing::LevelFileBytes()));
  }
  // Only "a" is left: a semicolon in the name keeps "c;123" out of the own levels even though its
  // code is too short for a downloaded one.
  EXPECT_EQ(LevelLists::OwnLevelNames(folder.path()), std::vector<std::string>{"a"});
  const auto downloaded = LevelLists::DownloadedLevels(folder.path());
  ASSERT_EQ(downloaded.size(), 1u) << "a code of 3 digits names no downloaded level";
  EXPECT_EQ(downloaded[0].name, "b");
  EXPECT_EQ(downloaded[0]._id, kCode);
  EXPECT_EQ(downloaded[0].by, "Unknown");
  EXPECT_EQ(LevelLists::StarsKey(downloaded[0]), "b;" + kCode + "_stars");
}

TEST(LevelListsTest, CompetitionStagesFillInTurn) {
  const std::vector<int> counts = {5, 5, 10};
  struct Case {
    int stars;
    std::vector<std::string> bars;  // shown:min+span:value:full per stage
  };
  auto show = [](const LevelLists::Stage& s) {
    if (!s.shown) return std::string("hidden");
    return std::to_string(static_cast<int>(s.min)) + "+" + std::to_string(static_cast<int>(s.span)) +
           (s.showValue ? " value" : "") + (s.full ? " full" : "");
  };
  // A stage starts at the sum of the counts before it and shows only once the stars exceed that
  // start. With 10 stars the second stage is full at 5+5 while the third stays hidden; with 12 the
  // third shows as 10+10 with its value.
  const std::vector<Case> cases = {
      {0, {"0+5 value", "hidden", "hidden"}},
      {3, {"0+5 value", "hidden", "hidden"}},
      {5, {"0+5 full", "hidden", "hidden"}},
      {10, {"0+5 full", "5+5 full", "hidden"}},
      {12, {"0+5 full", "5+5 full", "10+10 value"}},
      {25, {"0+5 full", "5+5 full", "10+10 full"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> bars;
    for (const auto& stage : LevelLists::Stages(c.stars, counts)) bars.push_back(show(stage));
    EXPECT_EQ(bars, c.bars) << c.stars << " purple stars";
  }
}

TEST(LevelListsTest, OnlyATwoLineTextEndingInALevelCodeIsAScannedLevel) {
  game::LevelServerSettings server;
  const std::string made = LevelLists::QrText(server, kCode);
  EXPECT_EQ(made, "http://127.0.0.1:1200/get\n" + kCode);
  // The text with ../../ is still 40 characters long, so length alone is not enough, and forty
  // nines show that being all digits is not enough either.
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {made, kCode},
      {"anything\n" + kCode, kCode},
      {kCode, std::nullopt},
      {"a\nb\n" + kCode, std::nullopt},
      {"http://x/get\n" + kCode.substr(1), std::nullopt},
      {"http://x/get\n../../" + kCode.substr(6), std::nullopt},
      {"http://x/get\n" + kCode + "\n", std::nullopt},
      {"http://x/get\n" + std::string(40, '9'), std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [text, code] : cases) EXPECT_EQ(LevelLists::CodeOfQrText(text), code) << text;
}

}  // namespace
