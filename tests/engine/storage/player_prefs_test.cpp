#include <gtest/gtest.h>

#include <fstream>

#include "engine/storage/player_prefs.h"
#include "support/test_engine.h"

using engine::PlayerPrefs;
using testing_support::TestEngine;

namespace {

TEST(PlayerPrefsTest, ValuesSurviveARestartWithTheirTypes) {
  auto dir = testing_support::MakeTempDir("prefs");
  {
    TestEngine t(TestEngine::Options{.dataDir = dir});
    PlayerPrefs::SetInt("coins", 42);
    PlayerPrefs::SetFloat("volume", 0.25f);
    PlayerPrefs::SetString("Data", "QUJD\n\"quoted\" \xe4\xb8\xad");
    PlayerPrefs::SetInt("gone", 1);
    PlayerPrefs::DeleteKey("gone");
    EXPECT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::SetInt("unsaved", 7);  // saved when the engine closes
  }
  TestEngine t(TestEngine::Options{.dataDir = dir});
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 42);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("volume"), 0.25f);
  EXPECT_EQ(PlayerPrefs::GetString("Data"), "QUJD\n\"quoted\" \xe4\xb8\xad");
  EXPECT_EQ(PlayerPrefs::GetInt("unsaved"), 7);
  EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
  // A key read as another type gives the caller's default.
  EXPECT_EQ(PlayerPrefs::GetInt("volume", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetString("coins", "none"), "none");
  EXPECT_FALSE(std::filesystem::exists(dir / "settings.json.tmp"));
  PlayerPrefs::DeleteAll();
  EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
  std::filesystem::remove_all(dir);
}

TEST(PlayerPrefsTest, DamagedFileGivesAnEmptyStoreAndIsKeptAsABackup) {
  const std::string good = R"({"version":1,"values":{"coins":["i",5]}})";
  const std::string damaged[] = {
      good.substr(0, good.size() / 2),                   // truncated
      std::string("\x00\x01garbage\xff", 11),            // not text
      R"({"version":1,"values":{"coins":["x",5]}})",     // unknown type
      R"({"version":1,"values":{"coins":["i","five"]}})",  // wrong value
      R"([1,2,3])",                                      // not an object
  };
  for (const std::string& bytes : damaged) {
    auto dir = testing_support::MakeTempDir("prefs-damaged");
    {
      std::ofstream out(dir / "settings.json", std::ios::binary);
      out << bytes;
    }
    TestEngine t(TestEngine::Options{.dataDir = dir});
    EXPECT_FALSE(PlayerPrefs::HasKey("coins")) << bytes;
    EXPECT_TRUE(t.LogContains("are damaged")) << bytes;
    std::ifstream backup(dir / "settings.json.damaged", std::ios::binary);
    std::string kept((std::istreambuf_iterator<char>(backup)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, bytes);
    std::filesystem::remove_all(dir);
  }
}

// A quit saves only what changed (the engine saves a dirty store): writing
// the values the keys already hold, of the same type, changes nothing.
TEST(PlayerPrefsTest, WritingTheValuesAlreadyStoredLeavesNothingToSave) {
  auto dir = testing_support::MakeTempDir("prefs-unchanged");
  for (bool stored : {false, true}) {
    TestEngine t(TestEngine::Options{.dataDir = dir});
    PlayerPrefs::SetInt("coins", 5);
    PlayerPrefs::SetFloat("volume", 0.5f);
    PlayerPrefs::SetString("name", "Bea");
    EXPECT_EQ(t.engine().prefs().dirty(), !stored);
    if (!stored) continue;
    PlayerPrefs::SetFloat("coins", 5.0f);
    EXPECT_TRUE(t.engine().prefs().dirty()) << "another type is another value";
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
