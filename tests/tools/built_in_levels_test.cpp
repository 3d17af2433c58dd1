#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "game/level/item_type.h"
#include "game/level/level_file.h"
#include "engine/storage/atomic_file.h"
#include "level_bot/built_in_levels.h"
#include "level_bot/jump_search.h"
#include "level_bot/level_run.h"

namespace {

using tools::BuiltInLevels;
using tools::LevelRun;

std::vector<LevelRun::Level> World(int world) {
  std::vector<LevelRun::Level> levels;
  for (const LevelRun::Level& level : BuiltInLevels::List()) {
    if (level.world == world) levels.push_back(level);
  }
  return levels;
}

// Every built-in level is still finished by the inputs the level bot keeps
// beside it, with the stars noted there; after a change to the blob, the
// items or a level, `tools/make_levels.sh` searches again.
class BuiltInLevelsTest : public testing::TestWithParam<int> {};

TEST_P(BuiltInLevelsTest, EachLevelIsFinishedByItsStoredInputsWithItsStars) {
  const std::vector<LevelRun::Level> levels = World(GetParam());
  ASSERT_EQ(levels.size(), 30u);
  for (const LevelRun::Level& level : levels) {
    const auto inputs = BuiltInLevels::ReadInputs(level);
    const auto stars = BuiltInLevels::ReadStars(level);
    ASSERT_TRUE(inputs) << level.name << ": no inputs at " << BuiltInLevels::InputsPath(level);
    ASSERT_TRUE(stars) << level.name << ": no stars noted at " << BuiltInLevels::InputsPath(level);
    LevelRun run(level);
    ASSERT_TRUE(run.loaded()) << level.name;
    const tools::RunOutcome outcome = run.Play(*inputs);
    EXPECT_TRUE(outcome.won) << level.name << " is no longer finished by its inputs: the blob got "
                             << outcome.percent << "% of the way (rerun tools/make_levels.sh)";
    EXPECT_GE(outcome.stars, *stars) << level.name << " earns fewer stars than noted: " << outcome.platforms << " of "
                                     << outcome.platformCount << " platforms (rerun tools/make_levels.sh)";
  }
}

// The stars the stored play earns open every world's gate, with room to spare
// for a player who misses a few.
TEST(BuiltInLevelsContentTest, TheStoredPlayOpensEveryWorld) {
  constexpr int kSpare = 15;
  const std::vector<int> unlock = BuiltInLevels::UnlockStars();
  ASSERT_EQ(unlock.size(), 3u);
  std::vector<int> before(unlock.size() + 1, 0);
  for (const LevelRun::Level& level : BuiltInLevels::List()) {
    ASSERT_LT(static_cast<std::size_t>(level.world), unlock.size());
    before[static_cast<std::size_t>(level.world) + 1] += BuiltInLevels::ReadStars(level).value_or(0);
  }
  for (std::size_t world = 1; world < unlock.size(); ++world) {
    before[world] += before[world - 1];
    EXPECT_GE(before[world], unlock[world] + kSpare) << "world " << world + 1 << " needs " << unlock[world];
  }
}

INSTANTIATE_TEST_SUITE_P(Worlds, BuiltInLevelsTest, testing::Values(0, 1, 2));

// Every kind of cell the grid knows is in some built-in level.
TEST(BuiltInLevelsContentTest, EveryItemKindAppearsInSomeLevel) {
  std::set<game::ItemType> seen;
  for (const LevelRun::Level& level : BuiltInLevels::List()) {
    const auto bytes = engine::AtomicFile::Read(BuiltInLevels::AssetsDir({}) / "Levels" / (level.name + ".bytes"),
                                                1u << 24);
    ASSERT_TRUE(bytes) << level.name;
    const auto data = game::LevelFile::Read(*bytes, game::LevelLimits{1000, 150}, level.name);
    ASSERT_TRUE(data) << level.name;
    for (int x = 0; x < data->atlas.Width(); ++x) {
      for (int y = 0; y < data->atlas.Height(); ++y) seen.insert(data->atlas.Item(x, y));
    }
  }
  for (game::ItemType type : game::kCellItemTypes) {
    EXPECT_TRUE(seen.count(type)) << "no level holds item code " << static_cast<int>(type);
  }
}

// A replay is a replay: the same inputs give the same run, in a fresh scene
// or after a restart in place.
TEST(LevelRunTest, TheSameInputsGiveTheSameRunFreshOrRestarted) {
  const LevelRun::Level level = World(0).at(0);
  const game::JumpRecord inputs = BuiltInLevels::ReadInputs(level).value_or(game::JumpRecord());
  tools::RunOutcome first;
  {
    LevelRun run(level);
    first = run.Play(game::JumpRecord());  // a run that dies, then the restart
    const tools::RunOutcome again = run.Play(inputs);
    first = again;
  }
  LevelRun fresh(level);
  const tools::RunOutcome second = fresh.Play(inputs);
  EXPECT_EQ(first.won, second.won);
  EXPECT_EQ(first.steps, second.steps);
  EXPECT_EQ(first.platforms, second.platforms);
  EXPECT_FLOAT_EQ(first.farthestX, second.farthestX);
}

}  // namespace
