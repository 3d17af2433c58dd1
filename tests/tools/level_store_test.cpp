/*
 * These tests drive the SQLite level store through its interface and check how it ranks, replaces,
 * skips and keeps what it is given. Each fixture test starts from a new store holding three
 * unrated levels, so the ratings it adds alone decide the order it expects. The last test stands
 * apart from the fixture because it needs a file that cannot be opened.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "level_server/sqlite_level_store.h"
#include "support/test_engine.h"

namespace {

using level_server::LevelStore;
using level_server::Rating;
using level_server::SqliteLevelStore;
using level_server::StoredLevel;

// The ids differ only in their last character, which SetUp takes with substr(39) to name the
// levels "n1", "n2" and "n3". kUnknown is never added.
const std::string kA = "1000000000000000000000000000000000000001";
const std::string kB = "1000000000000000000000000000000000000002";
const std::string kC = "1000000000000000000000000000000000000003";
const std::string kUnknown = "1000000000000000000000000000000000000009";

// A fatal assertion cannot be used in a function that returns a value, so a failed open is only
// noted here and the caller must still assert the pointer.
std::unique_ptr<SqliteLevelStore> OpenStore(const std::filesystem::path& file) {
  std::string error;
  auto store = SqliteLevelStore::Open(file, error);
  EXPECT_TRUE(store) << error;
  return store;
}

std::vector<std::string> Ids(const std::vector<StoredLevel>& levels) {
  std::vector<std::string> ids;
  for (const auto& l : levels) ids.push_back(l.id);
  return ids;
}

class LevelStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    store = OpenStore(dir / "levels.sqlite");
    ASSERT_TRUE(store);
    for (const auto& id : {kA, kB, kC})
      ASSERT_EQ(store->AddLevel({id, "n" + id.substr(39), "by", "AA==", 1}), LevelStore::AddResult::Added);
  }
  // A fatal failure in here ends this helper, not the test that called it.
  void Rate(const std::string& player, std::int64_t day, const std::string& id, int score) {
    const Rating r{id, score, 10};
    ASSERT_EQ(store->AddRatings(player, day, std::span(&r, 1)), 1u);
  }

  // Declared before the store so that it is destroyed after it, once the database is closed.
  testing_support::TempDir dir{"vrel-level-store"};
  std::unique_ptr<SqliteLevelStore> store;
};

TEST_F(LevelStoreTest, TheTopListRanksManyGoodRatingsAboveOneLuckyOne) {
  Rate("lucky", 100, kA, 5);
  // Ten fours must beat a single five, though a plain average would put kA first with 5 against 4.
  for (int p = 0; p < 10; ++p) Rate("p" + std::to_string(p), 100, kB, 4);
  EXPECT_EQ(Ids(store->TopLevels(10)), (std::vector<std::string>{kB, kA, kC}));
  EXPECT_EQ(Ids(store->TopLevels(2)), (std::vector<std::string>{kB, kA}));
  auto b = store->Level(kB);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->ratingCount, 10);
  EXPECT_EQ(b->scoreSum, 40);
}

TEST_F(LevelStoreTest, APlayersNewRatingReplacesTheirOldOne) {
  Rate("p", 100, kA, 1);
  Rate("p", 100, kA, 5);
  Rate("p", 101, kA, 4);
  auto a = store->Level(kA);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->ratingCount, 1);
  EXPECT_EQ(a->scoreSum, 4);
  // Day 100 counts its last rating (5), day 101 the one given then (4).
  Rate("q", 101, kC, 4);
  // On day 101 kC now has a 4 and a 5 against the lone 4 of kA, so it leads.
  Rate("r", 101, kC, 5);
  EXPECT_EQ(Ids(store->DailyBest(100, 1)), (std::vector<std::string>{kA}));
  EXPECT_EQ(Ids(store->DailyBest(101, 2)), (std::vector<std::string>{kC, kA}));
}

TEST_F(LevelStoreTest, TheDailyBestIsTheBestOfTheDayFilledUpFromTheTopList) {
  for (int p = 0; p < 10; ++p) Rate("p" + std::to_string(p), 99, kB, 5);
  Rate("x", 100, kC, 2);
  // kC leads with a mere 2 because it is the only level rated on day 100; kB and the unrated kA
  // fill the other places.
  EXPECT_EQ(Ids(store->DailyBest(100, 3)), (std::vector<std::string>{kC, kB, kA}));
  EXPECT_EQ(Ids(store->DailyBest(99, 1)), (std::vector<std::string>{kB}));
}

TEST_F(LevelStoreTest, RatingsOfLevelsNotKeptAreSkipped) {
  // The unknown level comes first, so the test also shows that skipping it does not stop the
  // rating after it.
  const std::vector<Rating> ratings = {{kUnknown, 5, 10}, {kA, 3, 10}};
  EXPECT_EQ(store->AddRatings("p", 100, ratings), 1u);
  EXPECT_FALSE(store->Level(kUnknown));
}

TEST_F(LevelStoreTest, AKeptCodeStaysAsFirstUploadedAndEverythingSurvivesAReopen) {
  EXPECT_EQ(store->AddLevel({kA, "other", "other", "AAAA", 2}), LevelStore::AddResult::AlreadyKept);
  Rate("p", 100, kB, 5);
  ASSERT_TRUE(store->AddPlayer("token", 5));
  // The old store must be gone before the file is opened again, so that what follows is read from
  // disk and not from the first object.
  store.reset();
  store = OpenStore(dir / "levels.sqlite");
  ASSERT_TRUE(store);
  auto a = store->Level(kA);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->name, "n1");
  EXPECT_EQ(a->data, "AA==");
  EXPECT_EQ(Ids(store->TopLevels(1)), (std::vector<std::string>{kB}));
  EXPECT_TRUE(store->HasPlayer("token"));
  EXPECT_FALSE(store->HasPlayer("other"));
}

TEST(LevelStoreOpenTest, AFileThatIsNoDatabaseIsRefused) {
  testing_support::TempDir dir("vrel-level-store");
  {
    // The inner scope closes the stream, which puts the junk on disk before Open looks at it.
    std::ofstream out(dir / "junk.sqlite");
    out << std::string(4096, 'x');
  }
  std::string error;
  EXPECT_FALSE(SqliteLevelStore::Open(dir / "junk.sqlite", error));
  EXPECT_NE(error.find("not a level store"), std::string::npos) << error;
}

}  // namespace
