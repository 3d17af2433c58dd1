/*
 * Starts the engine repeatedly on one temporary data folder and checks what the stored settings
 * hold, what is logged and what is left on disk. Values are set through static calls, saved by
 * Save or when the engine closes, and read by the next engine. A damaged file is copied aside and
 * then saved over; if it cannot be copied or read, is newer or is too large, the store runs on
 * defaults and refuses to save. Two guards bring about such failures for as long as they live.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <limits>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "engine/storage/atomic_file.h"
#include "engine/storage/player_prefs.h"
#include "support/test_engine.h"

using engine::PlayerPrefs;
using testing_support::TestEngine;
namespace fs = std::filesystem;

namespace {

// Nothing is returned when the file cannot be opened, so a missing file differs from an empty one.
std::optional<std::string> ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteText(const fs::path& file, std::string_view text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
}

std::vector<fs::path> DamagedCopies(const fs::path& dir) {
  std::vector<fs::path> out;
  for (auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().filename().string().starts_with("settings.json.damaged-")) out.push_back(entry.path());
  }
  return out;
}

// Root reads every file. While this lives, the thread gives up that
// override, so a file without read permission refuses it as it would refuse
// any player.
class WithoutFileOverride {
 public:
  // If either call fails, active_ stays false and the destructor leaves the thread alone.
  WithoutFileOverride() {
    if (::syscall(SYS_capget, &header_, saved_) != 0) return;
    __user_cap_data_struct dropped[2];
    std::memcpy(dropped, saved_, sizeof dropped);
    // Version 3 spreads the capabilities over two 32-bit words, and both of these lie in the
    // first. Just the effective set is cleared; the permitted set stays, and that lets the
    // destructor raise them again.
    dropped[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    active_ = ::syscall(SYS_capset, &header_, dropped) == 0;
  }
  ~WithoutFileOverride() {
    if (active_) ::syscall(SYS_capset, &header_, saved_);
  }

 private:
  __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct saved_[2]{};
  bool active_ = false;
};

// While this lives, no file of the process grows past `bytes`, as on a full
// disk: a write beyond fails (EFBIG) instead of stopping the process.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    // The signal is ignored before the limit is lowered and restored after it is lifted, so at no
    // moment can an oversized write meet the default action, which ends the process.
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    // Lowering just the soft limit lets a process without privileges raise it again; a lowered
    // hard limit would stay.
    const rlimit limit{bytes, saved_.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_);
  }

 private:
  rlimit saved_{};
  void (*previous_)(int) = nullptr;
};

struct PlayerPrefsTest : testing::Test {
  testing_support::TempDir dir{"prefs"};
  const fs::path file = dir / "settings.json";

  // Each call is one run of the game on the same folder. The engine before must be gone first,
  // since its closing save is part of what the next one reads.
  std::unique_ptr<TestEngine> Start() { return std::make_unique<TestEngine>(TestEngine::Options{.dataDir = dir.path()}); }
};

TEST_F(PlayerPrefsTest, ValuesSurviveARestartWithTheirTypes) {
  {
    auto t = Start();
    PlayerPrefs::SetInt("coins", 42);
    PlayerPrefs::SetFloat("volume", 0.25f);
    PlayerPrefs::SetString("Data", "QUJD\n\"quoted\" \xe4\xb8\xad");
    PlayerPrefs::SetBase64("blob", {0, 1, 0xFF});
    PlayerPrefs::SetInt("gone", 1);
    PlayerPrefs::DeleteKey("gone");
    EXPECT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::SetInt("unsaved", 7);  // saved when the engine closes
  }
  EXPECT_FALSE(fs::exists(engine::AtomicFile::TemporaryPath(file)));
  EXPECT_EQ(engine::AtomicFile::TemporaryPath(file), dir / ".settings.json.tmp");
  auto t = Start();
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 42);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("volume"), 0.25f);
  EXPECT_EQ(PlayerPrefs::GetString("Data"), "QUJD\n\"quoted\" \xe4\xb8\xad");
  EXPECT_EQ(PlayerPrefs::GetString("blob"), "AAH/");  // stored as its Base64 text
  EXPECT_EQ(PlayerPrefs::GetBase64("blob"), (std::vector<std::uint8_t>{0, 1, 0xFF}));
  EXPECT_EQ(PlayerPrefs::GetInt("unsaved"), 7);
  EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
  // A key read as another type gives the caller's default.
  EXPECT_EQ(PlayerPrefs::GetInt("volume", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetString("coins", "none"), "none");
  // A key of another type gives an empty list, while text that does not decode gives no value at
  // all.
  EXPECT_EQ(PlayerPrefs::GetBase64("coins"), std::vector<std::uint8_t>{});
  EXPECT_EQ(PlayerPrefs::GetBase64("Data"), std::nullopt);  // not Base64
  PlayerPrefs::DeleteAll();
  EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
}

TEST_F(PlayerPrefsTest, AFileOfTheFirstFormatStillLoads) {
  WriteText(file, R"({"version":1,"values":{"coins":["i",5],"volume":["f",0.5],"Data":["s","QUJD"]}})");
  auto t = Start();
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 5);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("volume"), 0.5f);
  EXPECT_EQ(PlayerPrefs::GetBase64("Data"), (std::vector<std::uint8_t>{'A', 'B', 'C'}));
  EXPECT_EQ(PlayerPrefs::Save(), true);
}

TEST_F(PlayerPrefsTest, SavesReachTheDiskInOrderAndTheNewestWins) {
  auto t = Start();
  for (int i = 1; i <= 50; ++i) {
    PlayerPrefs::SetInt("coins", i);
    // True says the save was accepted, not that it is on disk; Flush is what waits for the write.
    ASSERT_TRUE(PlayerPrefs::Save());
  }
  PlayerPrefs::Flush();
  EXPECT_EQ(nlohmann::json::parse(*ReadText(file))["values"]["coins"], nlohmann::json({"i", 50}));
  PlayerPrefs::SetInt("coins", 51);
  ASSERT_TRUE(PlayerPrefs::Save());
  // Assigning straight away would start the second engine while the first still lives.
  t.reset();  // likely before the write has run
  t = Start();
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 51);
}

TEST_F(PlayerPrefsTest, EachDamagedFileIsCopiedAsideUnderANameOfItsOwn) {
  const std::string good = R"({"version":1,"values":{"coins":["i",5]}})";
  // The first two fail as JSON; the other five parse and are refused for their types, values or
  // outer shape.
  const std::vector<std::string> damaged = {
      good.substr(0, good.size() / 2),                     // truncated
      std::string("\x00\x01garbage\xff", 11),              // not text
      R"({"version":1,"values":{"coins":["x",5]}})",       // unknown type
      R"({"version":1,"values":{"coins":["i","five"]}})",  // wrong value
      R"({"version":1,"values":{"coins":["i",5.5]}})",     // a fraction
      R"({"version":"2","values":{}})",                    // not a version
      R"([1,2,3])",                                        // not an object
  };
  for (const std::string& bytes : damaged) {
    WriteText(file, bytes);
    auto t = Start();
    EXPECT_FALSE(PlayerPrefs::HasKey("coins")) << bytes;
    EXPECT_TRUE(t->LogContains("are damaged")) << bytes;
    EXPECT_TRUE(t->LogContains("the file is kept as '" + dir.path().string() + "/settings.json.damaged-")) << bytes;
    // With the damaged file kept aside, the store saves over it.
    PlayerPrefs::SetInt("coins", 1);
    EXPECT_TRUE(PlayerPrefs::Save()) << bytes;
  }
  // A later damage never replaced an earlier copy.
  std::multiset<std::string> kept;
  for (const auto& copy : DamagedCopies(dir.path())) kept.insert(*ReadText(copy));
  // A multiset compares the number of copies as well as their bytes, so a lost or doubled copy
  // shows.
  EXPECT_EQ(kept, std::multiset<std::string>(damaged.begin(), damaged.end()));
}

TEST_F(PlayerPrefsTest, ACopyThatCannotBeWrittenLeavesNoCopyAndTheDamagedFileUntouched) {
  // The closing braces are missing, which makes it damaged, and 8000 letters take it past the
  // 4096-byte limit, so the copy cannot be completed.
  const std::string damaged = R"({"version":1,"values":{"nickName":["s",")" + std::string(8000, 'x') + "\"]";
  WriteText(file, damaged);
  std::unique_ptr<TestEngine> t;
  {
    // The limit covers the load alone. It is gone before Save is called, so that refusal comes
    // from what the load decided, not from a full disk.
    FileSizeLimit full(4096);
    t = Start();
  }
  EXPECT_TRUE(t->LogContains("are damaged (it is not a settings file) and could not be copied aside (File too large; "
                             "no copy is left); running on defaults, the file is kept untouched and nothing is saved "
                             "over it"));
  EXPECT_TRUE(DamagedCopies(dir.path()).empty());
  PlayerPrefs::SetInt("coins", 3);
  EXPECT_FALSE(PlayerPrefs::Save());
  // Closing the engine is another chance to save, so the file is compared after it.
  t.reset();
  EXPECT_EQ(ReadText(file), damaged);
}

TEST_F(PlayerPrefsTest, AFileThatCannotBeReadIsKeptAndNothingIsSavedOverIt) {
  const std::string stored = R"({"version":1,"values":{"coins":["i",900],"nickName":["s","Bo"]}})";
  struct Case {
    const char* name;
    std::function<void()> make;
    const char* logged;
  };
  const std::vector<Case> cases = {
      {"no read permission", [&] { WriteText(file, stored); fs::permissions(file, fs::perms::owner_write); },
       "could not be read (Permission denied)"},
      {"a folder in its place", [&] { fs::create_directory(file); }, "could not be read (Is a directory)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(file);
    c.make();
    {
      // Declared before the engine, so it is destroyed after it and the closing save also runs
      // without the override.
      WithoutFileOverride asAPlayer;
      // If the override could not be dropped, root would read the file and the case would prove
      // nothing, so the test stops here. The folder case needs no such check.
      if (fs::is_regular_file(file)) ASSERT_FALSE(std::ifstream(file).is_open()) << "the test cannot hide the file";
      auto t = Start();
      EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
      EXPECT_TRUE(t->LogContains(c.logged));
      EXPECT_TRUE(t->LogContains("running on defaults, the file is kept untouched and nothing is saved over it"));
      PlayerPrefs::SetInt("coins", 0);
      EXPECT_FALSE(PlayerPrefs::Save());
      EXPECT_TRUE(t->LogContains("Stored settings not saved: "));
    }  // and the engine's close saves nothing either
    EXPECT_TRUE(DamagedCopies(dir.path()).empty());
    EXPECT_FALSE(fs::exists(engine::AtomicFile::TemporaryPath(file)));
    if (fs::is_regular_file(file)) {
      fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
      EXPECT_EQ(ReadText(file), stored);
    } else {
      EXPECT_TRUE(fs::is_directory(file));
    }
  }
}

TEST_F(PlayerPrefsTest, ANewerOrOversizedFileIsKeptAndNothingIsSavedOverIt) {
  // The values have the version 1 shape, so the version number, not a failed parse, is what must
  // keep them from loading.
  const std::string newer = R"({"version":2,"values":{"coins":["i",900]},"wardrobe":["hat"]})";
  struct Case {
    const char* name;
    std::function<void()> make;
    std::string logged;
  };
  // The oversized file is the newer one stretched with zero bytes to one byte over the limit. It
  // is reported for its size, not its version, so the size is checked before the content.
  const std::vector<Case> cases = {
      {"newer", [&] { WriteText(file, newer); }, "is of format version 2, newer than this game's 1"},
      {"oversized", [&] { WriteText(file, newer); fs::resize_file(file, PlayerPrefs::kMaxFileBytes + 1); },
       "is " + std::to_string(PlayerPrefs::kMaxFileBytes + 1) + " bytes, more than the " +
           std::to_string(PlayerPrefs::kMaxFileBytes) + " this game reads"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.make();
    const auto before = fs::file_size(file);
    {
      auto t = Start();
      EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
      EXPECT_TRUE(t->LogContains(c.logged));
      PlayerPrefs::SetInt("coins", 1);
      EXPECT_FALSE(PlayerPrefs::Save());
    }
    EXPECT_EQ(fs::file_size(file), before);
    std::string start(newer.size(), '\0');
    std::ifstream(file, std::ios::binary).read(start.data(), static_cast<std::streamsize>(start.size()));
    EXPECT_EQ(start, newer);
    EXPECT_TRUE(DamagedCopies(dir.path()).empty());
  }
}

TEST_F(PlayerPrefsTest, TextThatIsNotUtf8IsStoredWithReplacementsAndALogLine) {
  {
    auto t = Start();
    PlayerPrefs::SetString("nickName", "Bj\xf6rn");
    // E4 B8 is a character cut short, and here each of its bytes gets a mark;
    // TextGenerator::DecodeUtf8 gives one mark for the same bytes.
    PlayerPrefs::SetString("cut", "ok\xe4\xb8");
    PlayerPrefs::SetInt("key\xff", 3);
    EXPECT_TRUE(t->LogContains(R"(the text of 'nickName' "Bj\xF6rn" is not valid UTF-8)"));
    EXPECT_TRUE(t->LogContains(R"(the key "key\xFF" is not valid UTF-8)"));
    EXPECT_EQ(PlayerPrefs::GetInt("key\xff"), 3);
    EXPECT_TRUE(PlayerPrefs::Save());
  }
  auto t = Start();
  EXPECT_EQ(PlayerPrefs::GetString("nickName"), "Bj\xEF\xBF\xBDrn");
  EXPECT_EQ(PlayerPrefs::GetString("cut"), "ok\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(PlayerPrefs::GetInt("key\xEF\xBF\xBD"), 3);
  EXPECT_FALSE(t->LogContains("are damaged"));
}

TEST_F(PlayerPrefsTest, NumbersOutOfRangeReadAsTheNearestWithALogLine) {
  constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
  // The whole numbers cover the forms the JSON library can hand back: a negative one is signed,
  // "huge" is the largest unsigned 64-bit value, and "vast" fits no integer and arrives as
  // floating point. That last form must be clamped, not taken for a fraction such as 5.5, which
  // counts as damage.
  WriteText(file, R"({"version":1,"values":{"big":["i",99999999999],"low":["i",-99999999999],)"
                  R"("huge":["i",18446744073709551615],"vast":["i",1000000000000000000000000],)"
                  R"("edge":["i",2147483647],"wide":["f",1e300]}})");
  {
    auto t = Start();
    EXPECT_EQ((std::vector<int>{PlayerPrefs::GetInt("big"), PlayerPrefs::GetInt("low"), PlayerPrefs::GetInt("huge"),
                                PlayerPrefs::GetInt("vast"), PlayerPrefs::GetInt("edge")}),
              (std::vector<int>{kMax, kMin, kMax, kMax, kMax}));
    EXPECT_EQ(PlayerPrefs::GetFloat("wide"), std::numeric_limits<float>::max());
    EXPECT_TRUE(t->LogContains("Stored setting 'big' holds 99999999999, outside the range of an int; it reads as "
                               "2147483647"));
    // 2147483647 is exactly the largest int, so it is in range and logs nothing.
    EXPECT_FALSE(t->LogContains("'edge'"));
    // Numbers JSON cannot hold never reach the file.
    PlayerPrefs::SetFloat("inf", -std::numeric_limits<float>::infinity());
    PlayerPrefs::SetFloat("nan", 1);
    PlayerPrefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(t->LogContains("Stored setting 'nan': NaN is not stored; the key keeps its value"));
  }
  auto t = Start();
  EXPECT_FALSE(t->LogContains("are damaged"));
  // Infinity was stored as the nearest finite float, with its sign.
  EXPECT_EQ(PlayerPrefs::GetFloat("inf"), -std::numeric_limits<float>::max());
  EXPECT_EQ(PlayerPrefs::GetFloat("nan"), 1);
}

TEST_F(PlayerPrefsTest, ATemporaryFileLeftByAKilledSaveIsRemovedAtLoad) {
  WriteText(file, R"({"version":1,"values":{"coins":["i",5]}})");
  // Cut off in the middle of a key, as when a process dies while writing; the good file beside it
  // must be the one that loads.
  WriteText(engine::AtomicFile::TemporaryPath(file), R"({"version":1,"values":{"coi)");
  auto t = Start();
  EXPECT_FALSE(fs::exists(engine::AtomicFile::TemporaryPath(file)));
  EXPECT_TRUE(t->LogContains("left by a save that was cut off"));
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 5);
}

// A quit saves only what changed (the engine saves a dirty store): writing
// the values the keys already hold, of the same type, changes nothing.
TEST_F(PlayerPrefsTest, WritingTheValuesAlreadyStoredLeavesNothingToSave) {
  // Both rounds use one folder: the first stores the values through its closing save, and the
  // second writes the same ones again. In the other order nothing would be stored yet to compare
  // with.
  for (bool stored : {false, true}) {
    auto t = Start();
    PlayerPrefs::SetInt("coins", 5);
    PlayerPrefs::SetFloat("volume", 0.5f);
    PlayerPrefs::SetString("name", "Bea");
    EXPECT_EQ(t->engine().prefs().dirty(), !stored);
    if (!stored) continue;
    // 5.0 equals the stored 5 as a number, so it is the type that makes the difference.
    PlayerPrefs::SetFloat("coins", 5.0f);
    EXPECT_TRUE(t->engine().prefs().dirty()) << "another type is another value";
  }
}

}  // namespace
