/*
 * Checks the jump search and the files that keep its results. The first test plays a small level
 * without presses, hands the same run to the search, then replays the inputs found in a separate
 * run to show that they stand on their own. The second writes inputs and stars through
 * BuiltInLevels, then overwrites that file with hand-made texts to pin down which ones read back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>

#include "engine/storage/atomic_file.h"
#include "level_bot/built_in_levels.h"
#include "level_bot/jump_search.h"
#include "level_bot/level_run.h"
#include "level_text/level_text_format.h"

namespace {

using tools::LevelRun;

// Flat ground with a bridge of floating platforms over it: running straight
// through finishes, but touches none of them.
constexpr const char* kBridgeLevel =
    "finish 50 0\n"
    "grid\n"
    "............................................................\n"
    "............................................................\n"
    "............................................................\n"
    "............................................................\n"
    "............................................................\n"
    "............................................................\n"
    "............................................................\n"
    "............................................................\n"
    "....................=====...................................\n"
    "............................................................\n";

// Builds a level from text instead of from an assets folder. A text that does not parse fails the
// test here and leaves the grid null, and the caller goes on to its own check of loaded().
LevelRun::Level GridLevel(const char* text) {
  auto parsed = tools::LevelTextFormat::Parse(text);
  EXPECT_TRUE(parsed);
  LevelRun::Level level{"W1_Level01", 1, 0, {}, nullptr};
  if (parsed) level.grid = std::make_shared<game::VrelAtlas>(std::move(parsed->atlas));
  return level;
}

TEST(JumpSearchTest, AFinishedRunIsSearchedOnForThePlatformsItMissed) {
  // Declared outside the block so that the result outlives the run and the search, which are gone
  // before the replay builds its scene.
  tools::JumpSearch::Result found;
  {
    LevelRun run(GridLevel(kBridgeLevel));
    ASSERT_TRUE(run.loaded());
    // An empty record presses nothing. The blob wins along the ground, and the five '=' cells
    // count as five platforms, all missed; this is the baseline the search has to improve on.
    const tools::RunOutcome straight = run.Play(game::JumpRecord());
    ASSERT_TRUE(straight.won);
    ASSERT_EQ(straight.platforms, 0);
    ASSERT_EQ(straight.platformCount, 5);
    EXPECT_EQ(straight.missed.size(), 5u);

    tools::JumpSearch search(run);
    // The search starts from the same empty record, which already wins, so stopping at the first
    // win would leave platforms at 0.
    found = search.Find(game::JumpRecord());
  }
  ASSERT_TRUE(found.outcome.won);
  EXPECT_EQ(found.outcome.platforms, 5);
  EXPECT_EQ(found.outcome.stars, 3);
  EXPECT_TRUE(found.outcome.missed.empty());
  // One press is all the bridge takes: the presses that do nothing are dropped.
  EXPECT_EQ(found.outcome.presses, 1) << found.inputs.ToText();
  // The found inputs replay to the same run in a scene of their own.
  LevelRun replay(GridLevel(kBridgeLevel));
  const tools::RunOutcome again = replay.Play(found.inputs);
  EXPECT_TRUE(again.won);
  EXPECT_EQ(again.platforms, found.outcome.platforms);
}

TEST(BuiltInLevelsInputsTest, TheInputsAndTheirStarsReadBackAndABadStarsLineIsNoStars) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "vrel-jump-inputs-test";
  // Clears what an interrupted earlier run may have left, so that the reads below see only files
  // written here.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "Levels");
  const LevelRun::Level level{"W1_Level07", 7, 0, dir, nullptr};
  const game::JumpRecord record = tools::MakeRecord({{12, 13}, {40, 95}});
  ASSERT_TRUE(tools::BuiltInLevels::WriteInputs(level, record, 2));
  // A failed read becomes an empty record, so it shows up as a text mismatch and not as access to
  // an empty optional.
  EXPECT_EQ(tools::BuiltInLevels::ReadInputs(level).value_or(game::JumpRecord()).ToText(), record.ToText());
  EXPECT_EQ(tools::BuiltInLevels::ReadStars(level), 2);

  struct Case {
    const char* text;
    bool record;
    std::optional<int> stars;
  };
  // Inputs and stars are judged separately. A stars line of 4, a word or "3x" gives no stars but
  // keeps the record, and a file with only a stars line still holds a record. In the last case the
  // second press starts at 11, before the first ends at 13, so the record is refused while its 3
  // stars are read.
  const Case cases[] = {
      {"12-13 40-95\n", true, std::nullopt},
      {"12-13 40-95\nstars 4\n", true, std::nullopt},
      {"12-13 40-95\nstars three\n", true, std::nullopt},
      {"12-13 40-95\nstars 3x\n", true, std::nullopt},
      {"12-13 40-95\r\nstars 1\r\n", true, 1},
      {"12-13 40-95\nstars 0\n", true, 0},
      {"stars 3\n", true, 3},
      {"12-13 11-95\nstars 3\n", false, 3},
  };
  for (const Case& c : cases) {
    // The temporary stream replaces the old content and closes at the end of the statement, so the
    // whole text is on disk before the reads.
    std::ofstream(tools::BuiltInLevels::InputsPath(level)) << c.text;
    EXPECT_EQ(tools::BuiltInLevels::ReadInputs(level).has_value(), c.record) << c.text;
    EXPECT_EQ(tools::BuiltInLevels::ReadStars(level), c.stars) << c.text;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
