/*
 * Checks the game configuration: loading it from JSON, and the level, gate and blueprint lookups
 * built on it. Most tests work on the configuration that the fixture loaded and overwrite just the
 * levels, gates or blueprints they need, so expected numbers don't hang on shipped content. The
 * defaults test starts its own engine on a temporary assets folder instead. Gate tests also read
 * the protected store, where stars and purchases are kept. A failed lookup or load reports false
 * or -1 and must not disturb what was there.
 */
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "player_fixture.h"

using game::ConfigDatabase;
using game::UnlockableItems;

namespace {

struct ConfigDatabaseTest : player_testing::PlayerFixture {
  // Puts twenty known levels in world 0. Level 11, the first one behind a gate, gets a folder in
  // its name so that path stripping can be checked.
  void TwentyLevels() {
    std::vector<std::string> names;
    for (int n = 1; n <= 20; ++n) names.push_back(n == 11 ? "Levels/eleven" : "L" + std::to_string(n));
    config->levels[0].SetLevelNames(names);
  }
};

TEST_F(ConfigDatabaseTest, TheShippedContentLoads) {
  ASSERT_EQ(ConfigDatabase::Instance(), config);
  ASSERT_GE(config->levels.size(), 1u);
  EXPECT_GE(config->levels[0].LevelNames().size(), 20u);
  EXPECT_GE(config->bgColors.size(), 12u);
  EXPECT_GE(config->mRepices.size(), 2u);
  EXPECT_EQ(config->mRepices[0].maxRecipeSnippet, 0) << "the first blob's recipe is owned from the start";
  std::set<std::string> names;
  for (const auto& r : config->mRepices) {
    // Names must be unique because a recipe's mix and snippets are stored under its name; two
    // recipes with one name would share them.
    EXPECT_TRUE(names.insert(r.Name).second) << r.Name;
    EXPECT_GT(r.Energy, 0) << r.Name;
    EXPECT_FALSE(r._character.empty()) << r.Name;
  }
  EXPECT_EQ(config->nextEnergyTime, 10);

  // The fixture already made a configuration, so this one is the second. Its removal is checked
  // after a frame has been stepped.
  ConfigDatabase* other = engine::GameObject::Create("Other")->AddComponent<ConfigDatabase>();
  (void)other;
  t.Step();
  EXPECT_EQ(t.Find("Other"), nullptr) << "a later configuration destroys itself";
}

// A configuration file that names only its worlds: every value it leaves out
// keeps the configuration's own default, and a later load that names one
// value changes only that one.
TEST(ConfigDatabaseDefaultsTest, AFileThatLeavesValuesOutKeepsTheDefaults) {
  auto assets = testing_support::MakeTempDir("vrel-config-assets");
  std::filesystem::create_directories(assets / "config");
  std::ofstream(assets / "config" / "config_database.json")
      << R"({"worlds": [{"worldName": "ID_WORLD_1", "levelNames": ["Levels/one", "Levels/two"]}]})";
  {
    testing_support::TestEngine t({.assetsDir = assets});
    auto* config = engine::GameObject::Create("ConfigDatabase")->AddComponent<ConfigDatabase>();
    ASSERT_EQ(config->levels.size(), 1u) << "the file was read";
    EXPECT_EQ(config->levels[0].LevelNames().size(), 2u);
    // Values are widened to double so that integer and fractional settings fit one table.
    struct Default {
      const char* name;
      double value, expected;
    };
    for (const Default& d : {Default{"nextEnergyTime", double(config->nextEnergyTime), 10},
                             Default{"energyPrice", double(config->energyPrice), 30},
                             Default{"levelSelectorUnlockStars", double(config->levelSelectorUnlockStars), 25},
                             Default{"neededResorceCount", double(config->neededResorceCount), 20},
                             Default{"GravityPickUpBlinkingPeriod", config->GravityPickUpBlinkingPeriod, 0.3},
                             Default{"suckInTime", config->suckInTime, 1.0},
                             Default{"numberOfSuckParticles", double(config->numberOfSuckParticles), 10}}) {
      // A tolerance is needed because a fraction such as 0.3 differs slightly between float and
      // double.
      EXPECT_NEAR(d.value, d.expected, 1e-6) << d.name;
    }
    EXPECT_TRUE(config->mRepices.empty());
    EXPECT_TRUE(config->bgColors.empty());
    // A second load lays its values over the current ones: energyPrice moves from 30 to 45, while
    // the unlock stars and the world read from the file stay.
    ASSERT_TRUE(config->LoadFromJson(nlohmann::json{{"energyPrice", 45}}));
    EXPECT_EQ(config->energyPrice, 45);
    EXPECT_EQ(config->levelSelectorUnlockStars, 25);
    EXPECT_EQ(config->levels.size(), 1u);
  }
  // The engine was destroyed at the end of the block above, so nothing is using the folder when it
  // is deleted.
  std::filesystem::remove_all(assets);
}

TEST_F(ConfigDatabaseTest, AMalformedConfigurationChangesNothing) {
  const auto recipes = config->mRepices.size();
  // An unknown liquid, liquids out of the fixed order (Green comes before Red), a colour that is
  // no colour value, and a period of zero. The third also carries a valid energyPrice of 1, so the
  // check for 30 below proves that a bad file is refused whole rather than applied up to the
  // fault.
  for (auto bad : {nlohmann::json{{"recipes", {{{"Name", "x"}, {"neededResources", {"Purple"}}, {"Energy", 1}}}}},
                   nlohmann::json{{"recipes", {{{"Name", "x"}, {"neededResources", {"Red", "Green"}}, {"Energy", 1}}}}},
                   nlohmann::json{{"bgColors", {{{"name", "a"}, {"color", "red"}}}}, {"energyPrice", 1}},
                   nlohmann::json{{"nextEnergyTime", 0}}}) {
    EXPECT_FALSE(config->LoadFromJson(bad)) << bad.dump();
    EXPECT_EQ(config->mRepices.size(), recipes);
    EXPECT_EQ(config->energyPrice, 30);
  }
}

TEST_F(ConfigDatabaseTest, LevelDataStripsThePathAndReadsTheGateInFront) {
  TwentyLevels();
  // Keys of gates run one behind the gate index: gate 1, which stands before level 11, finds its
  // star price under key 0.
  config->gates[0] = 15;
  std::string name;
  // Start values that no lookup here returns, so the test can tell a written result from one left
  // alone.
  int stars = -7, gate = -1;
  ASSERT_TRUE(config->GetLevelData(11, 0, name, stars, gate));
  EXPECT_EQ(name, "eleven");
  EXPECT_EQ(gate, 1);
  EXPECT_EQ(stars, 15);
  stars = -7;
  ASSERT_TRUE(config->GetLevelData(1, 0, name, stars, gate));
  EXPECT_EQ(gate, 0);
  EXPECT_EQ(stars, -7) << "no gate key -1: left as the caller set it";
  // Just below and just past the twenty levels, a negative level, and worlds on both sides of the
  // valid range.
  for (auto [n, world] : std::vector<std::pair<int, int>>{{0, 0}, {21, 0}, {-1, 0}, {1, -1}, {1, 99}}) {
    EXPECT_FALSE(config->GetLevelData(n, world, name, stars, gate)) << n << "," << world;
    EXPECT_FALSE(config->CheckNextLevel(n, world));
    EXPECT_FALSE(config->GetLevelGateIndex(n, world, gate));
  }
  // Looks ahead rather than back: after level 20 comes gate 2, although no level lies behind it
  // yet.
  ASSERT_TRUE(config->GetLevelNextGateIndex(20, 0, gate));
  EXPECT_EQ(gate, 2);
  EXPECT_EQ(config->GetGateUnlockStar(0), 15);
  // A gate without an entry costs nothing.
  EXPECT_EQ(config->GetGateUnlockStar(5), 0);
}

TEST_F(ConfigDatabaseTest, GatesOpenByStarsOrByPurchase) {
  TwentyLevels();
  config->gates[0] = 15;
  // Clears ten levels first, so a smaller total leaves no stars over from a larger one. A total of
  // 14 becomes 3, 3, 3, 3 and 2.
  auto setStars = [](int total) {
    for (int n = 1; n <= 10; ++n) game::ProtectedPlayerPrefs::SetInt("L" + std::to_string(n) + "_stars", 0);
    for (int n = 1; total > 0; ++n, total -= 3) {
      game::ProtectedPlayerPrefs::SetInt("L" + std::to_string(n) + "_stars", std::min(3, total));
    }
  };
  setStars(15);
  EXPECT_TRUE(config->CheckNextGate(10, 11, 0));
  setStars(14);
  EXPECT_FALSE(config->CheckNextGate(10, 11, 0));
  // The stars stay at 14, one short, so the purchase flag alone opens the gate.
  game::ProtectedPlayerPrefs::SetBool("world0_gate0_unlockBuyed", true);
  EXPECT_TRUE(config->CheckNextGate(10, 11, 0));
  game::ProtectedPlayerPrefs::SetBool("world0_gate0_unlockBuyed", false);
  // Levels 12 and 13 have no gate between them, so neither stars nor purchase matter.
  EXPECT_TRUE(config->CheckNextGate(12, 13, 0));
  EXPECT_TRUE(config->CheckNextGate(20, 21, 0)) << "level 21 does not exist: gate key -1, need 0";
  EXPECT_TRUE(config->CheckNextGate(-1, 11, 0));
}

TEST_F(ConfigDatabaseTest, BlueprintLookupsCountWorldsFromOne) {
  // World indexes going in start at 0, but the world handed back starts at 1: Gravity sits in the
  // list at index 1 and is reported as world 2. A type that is not found gives -1 for both.
  config->blueprints = {{{{UnlockableItems::Jelly, 3, ""}, {UnlockableItems::Spike, 7, ""}}},
                        {{{UnlockableItems::Gravity, 4, ""}}}};
  int world = 0;
  EXPECT_EQ(config->BlueprintUnlockLevel(UnlockableItems::Gravity, world), 4);
  EXPECT_EQ(world, 2);
  // Gives the position within the world's list, here 1 for the second entry, and not the unlock
  // level 7.
  EXPECT_EQ(config->GetBlueprintByType(UnlockableItems::Spike, world), 1);
  EXPECT_EQ(world, 1);
  EXPECT_EQ(config->BlueprintUnlockLevel(UnlockableItems::JetPack, world), -1);
  EXPECT_EQ(world, -1);
  EXPECT_EQ(config->GetBlueprintTypeByLevelNumber(0, 7), UnlockableItems::Spike);
  EXPECT_EQ(config->GetBlueprintTypeByLevelNumber(0, 8), UnlockableItems::None);
  EXPECT_EQ(config->GetBlueprintTypeByLevelNumber(-1, 7), UnlockableItems::None);
  EXPECT_TRUE(config->NeedSetBlueprint(1, 4));
  EXPECT_FALSE(config->NeedSetBlueprint(-1, 4));
}

}  // namespace
