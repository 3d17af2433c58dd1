/*
 * Checks the level manager's loading, saving, resizing, finish point and events on real files in
 * the test engine's data folder. The fixture writes events into one list of strings, which tests
 * clear after their setup and then compare in order. Two tables of cases cover width and height
 * changes. A third brings the manager into edge states, saves, loads something else, loads the
 * file again and expects an equal level. Cells count from zero, and the finish marker stands at
 * its cell times GRID_SIZE.
 */
#include "game/level/level_manager.h"
#include "game/player/protected_player_prefs.h"

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/codec/gzip.h"
#include "engine/core/game_object.h"
#include "engine/storage/atomic_file.h"
#include "game/level/atlas_links.h"
#include "game/level/byte_reader.h"
#include "game/level/level_file.h"
#include "support/test_engine.h"

using engine::GameObject;
using game::ItemType;
using game::LevelManager;
using game::VrelAtlas;
using testing::ElementsAre;
using testing::HasSubstr;
using testing_support::TestEngine;

namespace {

namespace fs = std::filesystem;
// The build supplies the folder. Tests copy or read these files and do their writing elsewhere, so
// the fixtures stay unchanged.
const fs::path kFixtures = fs::path(VREL_TEST_DATA_DIR) / "levels";

struct LevelManagerTest : testing::Test {
  TestEngine t;
  GameObject* finish = GameObject::Create("finish");
  LevelManager* manager = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
  std::vector<std::string> calls;
  // Declared last and so destroyed first: the listeners are disconnected while the list they write
  // to and the engine still exist.
  std::vector<engine::ScopedConnection> connections;

  LevelManagerTest() {
    manager->finalPoint = finish;
    connections.emplace_back(manager->OnAtlasChanged().Add([this] { calls.push_back("atlas changed"); }));
    connections.emplace_back(manager->OnLevelLoaded().Add([this] { calls.push_back("level loaded"); }));
    connections.emplace_back(
        manager->OnChangedLevelSaved().Add([this](const std::string& name) { calls.push_back("changed saved " + name); }));
  }

  // Puts a fixture into the data folder under the name a player would see. The copy fails with an
  // exception if that level file is already there.
  void InstallFixture(const std::string& fixture, const std::string& levelName) {
    fs::copy_file(kFixtures / (fixture + ".bytes"), t.dataDir() / (levelName + ".bytes"));
  }
  // Returns the names sorted, because a directory is listed in no fixed order and the result is
  // compared with a whole list.
  std::vector<std::string> FilesInDataDir() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(t.dataDir())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  engine::Vec3 FinishMarker() const { return finish->transform().position(); }
};

// These values hold before the first frame. The finish column 22 is the width of 32 less 10, the
// distance that the resize tests also expect.
TEST_F(LevelManagerTest, StartsAsANewLevel) {
  EXPECT_EQ(LevelManager::Instance(), manager);
  EXPECT_EQ(manager->Width(), 32);
  EXPECT_EQ(manager->Height(), 8);
  EXPECT_EQ(manager->Atlas()->Width(), 32);
  EXPECT_EQ(manager->FinalPointX(), 22);
  EXPECT_EQ(manager->FinalPointY(), 0);
  EXPECT_EQ(manager->ActualLevel().backPanel, "LevelSelectorPanel");
  EXPECT_EQ(LevelManager::LevelPath(), t.dataDir().string() + "/");
}

TEST_F(LevelManagerTest, InstanceIsClearedWhenTheManagerIsDestroyed) {
  engine::Destroy(&manager->gameObject());
  // Destruction is completed by a frame step, so the instance is checked after it.
  t.Step();
  EXPECT_EQ(LevelManager::Instance(), nullptr);
}

TEST_F(LevelManagerTest, LoadsAnOwnLevelFileAndRaisesItsEvents) {
  InstallFixture("springs", "My springs");
  int colourSeen = -1;
  // Index i becomes a red value of i / 10, which the listener turns back into an index: 0.4 * 10 +
  // 0.5 is cut to 4. The half guards against a product just below the whole number. A result of -1
  // would mean that no colour was announced.
  manager->ActualLevel().colorLookup = [](int i) { return std::optional(engine::Color(i / 10.0f, 0, 0)); };
  engine::ScopedConnection colour =
      manager->ActualLevel().onColorChanged().Add([&](engine::Color c) { colourSeen = static_cast<int>(c.r * 10 + 0.5f); });

  // The flag true asks for a level from the data folder, false for a built-in one.
  EXPECT_TRUE(manager->LoadLevel("My springs", true));
  EXPECT_THAT(calls, ElementsAre("atlas changed", "level loaded"));
  EXPECT_FALSE(manager->ChangedSinceLastBackup());
  EXPECT_EQ(manager->Width(), 60);
  EXPECT_EQ(manager->Height(), 8);
  EXPECT_EQ(manager->Atlas()->Item(6, 1), ItemType::PlatformThrowUp);
  EXPECT_EQ(manager->Atlas()->LinkedAtlasPositionCount(), 4);
  EXPECT_EQ(manager->ActualLevel().music, 1);
  EXPECT_EQ(manager->ActualLevel().color(), 4);
  EXPECT_EQ(colourSeen, 4);
  EXPECT_EQ(manager->FinalPointX(), 50);
  EXPECT_EQ(manager->FinalPointY(), 1);
  EXPECT_FLOAT_EQ(FinishMarker().x, 50 * LevelManager::GRID_SIZE);
  EXPECT_FLOAT_EQ(FinishMarker().y, 1 * LevelManager::GRID_SIZE);
}

TEST_F(LevelManagerTest, OlderFilesKeepTheMusicAndColourTheyDoNotCarry) {
  // Values that differ from those in the files, so that keeping them and reading them can be told
  // apart.
  manager->ActualLevel().music = 5;
  manager->ActualLevel().SetColor(6);
  // Writes the header values as little-endian integers, adds 256 zero bytes for an empty grid of
  // 32 by 8 with one byte per cell, and compresses the whole. A failed assertion in here leaves
  // the lambda, not the test.
  auto install = [&](const std::string& name, std::vector<std::int32_t> header16) {
    std::vector<std::uint8_t> content;
    for (std::int32_t v : header16) game::WriteLittleEndian(content, v);
    content.resize(content.size() + 32 * 8, 0);
    ASSERT_TRUE(engine::AtomicFile::Write(t.dataDir() / (name + ".bytes"), engine::Gzip::Compress(content)));
  };
  // VER_0: width 32, height 8, no links, finish (3, 1).
  install("old", {32, 8, 0, 3, 1});
  ASSERT_TRUE(manager->LoadLevel("old", true));
  // This header has neither music nor colour, so both keep the values set at the start.
  EXPECT_EQ(manager->ActualLevel().music, 5);
  EXPECT_EQ(manager->ActualLevel().color(), 6);
  EXPECT_EQ(manager->FinalPointX(), 3);
  // VER_2: music 9; width 32 and height 8 as int16 in one int32; no links; finish (4, 2).
  install("newer", {0x8001, 9, 32 | (8 << 16), 0, 4 | (2 << 16)});
  ASSERT_TRUE(manager->LoadLevel("newer", true));
  // The header now has music but still no colour: 5 becomes 9 while the 6 stays.
  EXPECT_EQ(manager->ActualLevel().music, 9);
  EXPECT_EQ(manager->ActualLevel().color(), 6);
  EXPECT_EQ(manager->FinalPointY(), 2);
}

TEST_F(LevelManagerTest, FirstFrameLoadsTheLevelTheRecordNames) {
  InstallFixture("tall", "Tower");
  // The name must be in the record before the first step, since that is when the manager loads the
  // level it names.
  manager->ActualLevel().levelName = "Tower";
  t.Step();
  EXPECT_EQ(manager->Height(), 20);
  EXPECT_EQ(manager->FinalPointY(), 10);
}

TEST_F(LevelManagerTest, MissingLevelIsANewEmptyLevelWithoutComplaint) {
  // Moves the level away from its defaults, so that the checks below prove a reset and not an
  // untouched start.
  manager->SetWidth(50);
  manager->SetFinalPoint(5);
  calls.clear();
  EXPECT_FALSE(manager->LoadLevel("Nothing here", true));
  EXPECT_FALSE(manager->LoadLevel("Nothing here", false));  // no such built-in level either
  EXPECT_EQ(manager->Width(), 32);
  EXPECT_EQ(manager->Height(), 8);
  EXPECT_EQ(manager->FinalPointX(), 22);
  EXPECT_EQ(manager->FinalPointY(), 0);
  EXPECT_FLOAT_EQ(FinishMarker().x, 22 * LevelManager::GRID_SIZE);
  EXPECT_TRUE(manager->Atlas()->IsAtlasRectEmpty(0, 0, 32, 8));
  // A load that finds nothing still replaces the level, so it raises the same two events as a
  // successful one, here twice.
  EXPECT_THAT(calls, ElementsAre("atlas changed", "level loaded", "atlas changed", "level loaded"));
}

TEST_F(LevelManagerTest, DamagedFileIsLoggedAndOpensAsANewLevel) {
  fs::path file = t.dataDir() / "Broken.bytes";
  // The 1 << 20 is the most bytes the read accepts. Half of a compressed file is a stream that
  // ends too early, so it cannot be unpacked in full.
  auto good = *engine::AtomicFile::Read(kFixtures / "springs.bytes", 1 << 20);
  good.resize(good.size() / 2);
  ASSERT_TRUE(engine::AtomicFile::Write(file, good));
  EXPECT_FALSE(manager->LoadLevel("Broken", true));
  EXPECT_TRUE(t.LogContains("Level file 'Broken' rejected"));
  EXPECT_EQ(manager->Width(), 32);
  t.Step(2);  // the game goes on
  EXPECT_EQ(fs::file_size(file), good.size());  // and nothing overwrote it
}

TEST_F(LevelManagerTest, OutsideNamesNeverLeaveTheDataFolder) {
  // A valid level beside the data folder, which a crafted name would reach.
  const fs::path outside = t.dataDir().parent_path() / (t.dataDir().filename().string() + "-outside.bytes");
  // Overwriting is allowed because a run that stopped early may have left this file behind.
  fs::copy_file(kFixtures / "springs.bytes", outside, fs::copy_options::overwrite_existing);
  const std::string reach = "../" + t.dataDir().filename().string() + "-outside";
  // The names cover a step to the parent folder, a subfolder, a leading dot, a control character,
  // a backslash and, with 201 letters, length alone.
  for (const std::string& name : {reach, std::string("a/b"), std::string(".hidden"), std::string(".."),
                                  std::string("tab\tname"), std::string("back\\slash"), std::string(201, 'x')}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(LevelManager::IsValidLevelName(name));
    EXPECT_FALSE(manager->LoadLevel(name, true));
    EXPECT_FALSE(manager->LoadLevel(name, false));
    EXPECT_EQ(manager->Width(), 32);
    // Saving takes its name from the record, so each name is tried for writing as well as for
    // reading.
    manager->ActualLevel().levelName = name;
    EXPECT_EQ(manager->SaveLevel(), LevelManager::SaveResult::Failed);
  }
  // The engine's settings file may be present. Any other entry would mean that one of the names
  // had been written.
  EXPECT_TRUE(FilesInDataDir().empty() || FilesInDataDir() == std::vector<std::string>{"settings.json"});
  EXPECT_EQ(fs::file_size(outside), fs::file_size(kFixtures / "springs.bytes"));
  // The file lies beside the data folder, so the test removes it itself.
  fs::remove(outside);
}

TEST_F(LevelManagerTest, SavesUnderTheNameTheListsShow) {
  // A semicolon with a number and a character of three UTF-8 bytes are both valid, and they must
  // reach the file name and the record unchanged.
  for (const std::string& name : {std::string("Hill;00000000000000000042"), std::string("\xE5\xB1\xB1 level")}) {
    manager->ActualLevel().levelName = name;
    EXPECT_EQ(manager->SaveLevel(), LevelManager::SaveResult::Created);
    EXPECT_TRUE(fs::exists(t.dataDir() / (name + ".bytes")));
    EXPECT_EQ(manager->ActualLevel().levelName, name);
  }
}

TEST_F(LevelManagerTest, SaveWritesTheLevelAtomicallyAndResetsProgressOnlyWhenChanged) {
  manager->ActualLevel().levelName = "Mine";
  manager->ActualLevel().music = 2;
  manager->ActualLevel().SetColor(3);
  manager->Atlas()->FillAtlasRect(0, 0, 32, 1, ItemType::Ground);
  manager->Atlas()->SetLinkedAtlasPosition(4, 1, game::AtlasPosition{9, 3});
  // The update marks the level as changed, and that mark is what makes the first save reset the
  // progress. Its own event is cleared from the list afterwards.
  manager->UpdateItemsFromAtlas();
  calls.clear();
  // Progress is stored under the level's name. The values differ from the reset ones, and the
  // defaults used when reading (-1 and true) differ from them too, so a missing key would not pass
  // as a reset.
  game::ProtectedPlayerPrefs::SetInt("Mine_stars", 3);
  game::ProtectedPlayerPrefs::SetBool("Mine_Validated", true);

  EXPECT_EQ(manager->SaveLevel(), LevelManager::SaveResult::Created);
  EXPECT_EQ(game::ProtectedPlayerPrefs::GetInt("Mine_stars", -1), 0);
  EXPECT_FALSE(game::ProtectedPlayerPrefs::GetBool("Mine_Validated", true));
  game::ProtectedPlayerPrefs::SetInt("Mine_stars", 2);  // earned by a test run
  // Nothing changed since the first save, so this one writes the file again but keeps the 2 stars
  // and raises no event.
  EXPECT_EQ(manager->SaveLevel(), LevelManager::SaveResult::Replaced);
  EXPECT_EQ(game::ProtectedPlayerPrefs::GetInt("Mine_stars", -1), 2);  // unchanged: kept
  EXPECT_THAT(calls, ElementsAre("changed saved Mine"));
  EXPECT_FALSE(manager->ChangedSinceLastBackup());
  const fs::path file = t.dataDir() / "Mine.bytes";
  EXPECT_TRUE(t.LogContains("====>>Save:" + file.string()));
  EXPECT_THAT(FilesInDataDir(), testing::Contains("Mine.bytes"));
  // No temporary file may remain once the level has its final name.
  for (const auto& name : FilesInDataDir()) EXPECT_THAT(name, testing::Not(HasSubstr(".tmp")));

  // Reads the file with the file reader instead of the manager, so the test sees what is on disk
  // and not what the manager still holds.
  auto data = game::LevelFile::Read(*engine::AtomicFile::Read(file, 1 << 20), manager->Limits());
  ASSERT_TRUE(data);
  EXPECT_EQ(data->header.tag, 0x8003);
  EXPECT_EQ(data->header.music, 2);
  EXPECT_EQ(data->header.color, 3);
  EXPECT_EQ(data->header.finalPointX, 22);
  EXPECT_EQ(data->atlas.AtlasToByteArray(), manager->Atlas()->AtlasToByteArray());
  EXPECT_EQ(data->atlas.GetLinkedAtlasPosition(4, 1)->y, 3);
}

TEST_F(LevelManagerTest, FailedSaveKeepsTheOldFileAndTheStars) {
  manager->ActualLevel().levelName = "Stuck";
  // A folder where the file should go: the rename cannot replace it.
  fs::create_directories(t.dataDir() / "Stuck.bytes" / "keep");
  // Marks the level as changed, so that the failed save has a mark to keep. If the mark were lost,
  // the next successful save would not reset the old stars.
  manager->UpdateItemsFromAtlas();
  calls.clear();
  EXPECT_EQ(manager->SaveLevel(), LevelManager::SaveResult::Failed);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(manager->ChangedSinceLastBackup());
  EXPECT_TRUE(fs::exists(t.dataDir() / "Stuck.bytes" / "keep"));
  EXPECT_TRUE(t.LogContains("Level 'Stuck' could not be written"));
  // A failed save has to clean up its temporary file as well.
  for (const auto& name : FilesInDataDir()) EXPECT_THAT(name, testing::Not(HasSubstr(".tmp")));
}

// One row of the resize tables, used for both directions. In the height cases startWidth is the
// starting height and groundColumn is the row of the occupied cell.
struct SizeCase {
  const char* name;
  int startWidth;
  int groundColumn;  // -1: empty
  int wanted;
  int expected;
};

class LevelManagerWidthTest : public LevelManagerTest, public testing::WithParamInterface<SizeCase> {};

TEST_P(LevelManagerWidthTest, NeverCutsAnOccupiedColumn) {
  const SizeCase& c = GetParam();
  manager->SetWidth(c.startWidth);
  ASSERT_EQ(manager->Width(), c.startWidth);
  if (c.groundColumn >= 0) manager->Atlas()->SetAtlasItem(c.groundColumn, 3, ItemType::Ground);
  // The result is the wanted width, raised to the column after the last occupied one and to at
  // least 32, and capped at 1000. GetValidWidth only computes it; SetWidth must then arrive at the
  // same number.
  EXPECT_EQ(manager->GetValidWidth(c.wanted), c.expected);
  manager->SetWidth(c.wanted);
  EXPECT_EQ(manager->Width(), c.expected);
  EXPECT_EQ(manager->Atlas()->Width(), c.expected);
  if (c.groundColumn >= 0) {
    EXPECT_EQ(manager->Atlas()->Item(c.groundColumn, 3), ItemType::Ground);
  }
  // A width change puts the finish 10 columns before the right edge: width 41 gives column 31.
  EXPECT_EQ(manager->FinalPointX(), c.expected - 10);
  EXPECT_FLOAT_EQ(FinishMarker().x, (c.expected - 10) * LevelManager::GRID_SIZE);
}

// Ground in column 40 needs 41 columns, although 20 are wanted. The empty level shrinks to the
// least width of 32, and 5000 stops at 1000. Ground in column 10 does not hinder 45, and ground in
// column 59 keeps all 60.
INSTANTIATE_TEST_SUITE_P(Cases, LevelManagerWidthTest,
                         testing::Values(SizeCase{"GroundAt40", 60, 40, 20, 41}, SizeCase{"Empty", 60, -1, 20, 32},
                                         SizeCase{"GrowPastMax", 60, -1, 5000, 1000},
                                         SizeCase{"GroundInKeptPart", 60, 10, 45, 45},
                                         SizeCase{"GroundInLastColumn", 60, 59, 33, 60}),
                         [](const auto& info) { return std::string(info.param.name); });

class LevelManagerHeightTest : public LevelManagerTest, public testing::WithParamInterface<SizeCase> {};

TEST_P(LevelManagerHeightTest, NeverCutsAnOccupiedRow) {
  const SizeCase& c = GetParam();
  // The level has to be tall enough first, so that the occupied row exists when it is painted.
  manager->SetHeight(c.startWidth);
  if (c.groundColumn >= 0) manager->Atlas()->SetAtlasItem(5, c.groundColumn, ItemType::Ground);
  manager->SetHeight(c.wanted);
  EXPECT_EQ(manager->Height(), c.expected);
  EXPECT_EQ(manager->Atlas()->Height(), c.expected);
  if (c.groundColumn >= 0) {
    EXPECT_EQ(manager->Atlas()->Item(5, c.groundColumn), ItemType::Ground);
  }
}

// Ground in row 12 keeps 13 rows, an empty level stops at 8, and 500 is cut to 150.
INSTANTIATE_TEST_SUITE_P(Cases, LevelManagerHeightTest,
                         testing::Values(SizeCase{"GroundAt12", 30, 12, 4, 13}, SizeCase{"Empty", 30, -1, 4, 8},
                                         SizeCase{"GrowPastMax", 30, -1, 500, 150}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelManagerTest, LoweringTheHeightLowersTheFinishRow) {
  manager->SetHeight(12);
  manager->SetFinalPoint(9);
  // Row 9 no longer exists in 8 rows. The finish goes to row 6, which is the height less 2 and not
  // the top row 7.
  manager->SetHeight(8);
  EXPECT_EQ(manager->FinalPointY(), 6);
  EXPECT_FLOAT_EQ(FinishMarker().y, 6 * LevelManager::GRID_SIZE);
}

// Asking for the current size still rebuilds: each call raises the event, and the level counts as
// changed.
TEST_F(LevelManagerTest, EverySizeChangeRebuildsEvenWhenTheSizeStays) {
  calls.clear();
  manager->SetWidth(32);
  manager->SetHeight(8);
  EXPECT_THAT(calls, ElementsAre("atlas changed", "atlas changed"));
  EXPECT_TRUE(manager->ChangedSinceLastBackup());
}

TEST_F(LevelManagerTest, ConfiguredMaximaAreKeptInRange) {
  // The width maximum is raised to 32, the least width. The height maximum is cut to 32767, the
  // largest value of a signed 16-bit number.
  manager->SetMaxSize(5, 100000);
  EXPECT_EQ(manager->Limits().maxWidth, 32);
  EXPECT_EQ(manager->Limits().maxHeight, 32767);
  manager->SetMaxSize(200, 20);
  EXPECT_EQ(manager->GetValidWidth(300), 200);
  EXPECT_EQ(manager->GetValidHeight(300), 20);
}

TEST_F(LevelManagerTest, SetAtlasSharesTheGridAndMovesTheFinish) {
  manager->SetHeight(20);
  // The finish starts on row 15, above the new grid's 10 rows, so it has to come down to row 8.
  // Its column becomes 40 - 10 = 30.
  manager->SetFinalPoint(15);
  VrelAtlas grid(40, 10);
  manager->SetAtlas(grid);
  EXPECT_EQ(manager->Width(), 40);
  EXPECT_EQ(manager->Height(), 10);
  EXPECT_EQ(manager->FinalPointX(), 30);
  EXPECT_EQ(manager->FinalPointY(), 8);
  // Written through the local grid after the handover: the manager sees the cell because both
  // share the same storage.
  grid.SetAtlasItem(1, 1, ItemType::Jelly);
  EXPECT_EQ(manager->Atlas()->Item(1, 1), ItemType::Jelly);
}

TEST_F(LevelManagerTest, ColourChangeTellsListenersOnlyWhenTheIndexChanges) {
  std::vector<float> seen;
  auto& record = manager->ActualLevel();
  // Indexes 0 to 2 have a colour whose red value is the index. Higher ones have none, so there is
  // nothing to tell the listeners.
  record.colorLookup = [](int i) { return i < 3 ? std::optional(engine::Color(i, 0, 0)) : std::nullopt; };
  engine::ScopedConnection c = record.onColorChanged().Add([&](engine::Color colour) { seen.push_back(colour.r); });
  record.SetColor(2);
  // The index is already 2, so this call stays silent, and the list ends up as 2, 1.
  record.SetColor(2);
  record.SetColor(1);
  record.SetColor(7);  // not configured: stored, nobody told
  EXPECT_THAT(seen, ElementsAre(2.0f, 1.0f));
  EXPECT_EQ(record.color(), 7);
  record.numberOfCoins = 4;
  record.numberOfPlatfroms = 9;
  // Clears the counters filled above. Their sum is compared with zero to check both at once.
  record.ResetData();
  EXPECT_EQ(record.numberOfCoins + record.numberOfPlatfroms, 0);
}

}  // namespace

namespace {

// What a level file keeps of the level on screen.
struct LevelState {
  int width = 0;
  int height = 0;
  int finalPointX = 0;
  int finalPointY = 0;
  std::int32_t music = 0;
  std::int32_t color = 0;
  std::vector<std::uint8_t> cells;
  std::vector<std::string> links;
  // The default comparison covers each field above, so a field added here becomes part of the
  // round trip at once.
  bool operator==(const LevelState&) const = default;
};

// Used by the test framework to print a mismatch. The cells are left out, so two states that
// differ in their cells alone print the same text.
std::ostream& operator<<(std::ostream& out, const LevelState& s) {
  out << s.width << " by " << s.height << ", finish (" << s.finalPointX << ", " << s.finalPointY << "), music "
      << s.music << ", colour " << s.color << ", links";
  for (const auto& link : s.links) out << ' ' << link;
  return out;
}

// Copies everything out of the manager, so the state stays as it was when another level is loaded.
// The links become text to make them comparable and printable.
LevelState StateOf(LevelManager& m) {
  return {m.Width(), m.Height(), m.FinalPointX(), m.FinalPointY(), m.ActualLevel().music, m.ActualLevel().color(),
          m.Atlas()->AtlasToByteArray(), testing_support::Links(*m.Atlas())};
}

// One edge state: reach starts from the fixture's new level and leaves the manager in the state to
// be saved. An assertion that fails inside it ends reach, not the test that called it.
struct ReachableCase {
  const char* name;
  std::function<void(LevelManager&)> reach;
};

class LevelManagerRoundTripTest : public LevelManagerTest, public testing::WithParamInterface<ReachableCase> {};

// Whatever the manager and the grid's editing operations leave on screen
// saves to a file that opens as the same level.
TEST_P(LevelManagerRoundTripTest, EveryReachableLevelSavesToAFileThatReadsBackTheSame) {
  manager->ActualLevel().levelName = "Work";
  manager->ActualLevel().music = 3;
  manager->ActualLevel().SetColor(2);
  GetParam().reach(*manager);
  ASSERT_NE(manager->SaveLevel(), LevelManager::SaveResult::Failed);
  // Taken after the save, so anything the save itself moves or drops is already part of the
  // expected state.
  const LevelState saved = StateOf(*manager);
  EXPECT_GE(saved.finalPointX, 0);
  EXPECT_LT(saved.finalPointX, saved.width);
  EXPECT_GE(saved.finalPointY, 0);
  EXPECT_LT(saved.finalPointY, saved.height);

  // Other values than the saved ones, so that only the file can bring back the 3 and the 2, unless
  // the case replaced them.
  manager->ActualLevel().music = 0;
  manager->ActualLevel().SetColor(0);
  manager->LoadLevel("Nothing", true);  // something else on screen in between
  ASSERT_TRUE(manager->LoadLevel("Work", true));
  EXPECT_EQ(StateOf(*manager), saved);
  // Equal states are not enough: a reader that had to repair the file would leave a message in the
  // log.
  EXPECT_FALSE(t.LogContains("rejected"));
  EXPECT_FALSE(t.LogContains("dropped, the first")) << "the reader found what the manager should not have kept";
}

// A spring at `anchor` thrown to `child`.
void Spring(LevelManager& m, game::AtlasPosition anchor, game::AtlasPosition child) {
  // The link is stored under the spring's own cell. Both writes go to the grid itself and not
  // through a method of the manager.
  m.Atlas()->SetAtlasItem(anchor.x, anchor.y, ItemType::PlatformThrowUp);
  m.Atlas()->SetLinkedAtlasPosition(anchor.x, anchor.y, child);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, LevelManagerRoundTripTest,
    testing::Values(
        ReachableCase{"NewLevel", [](LevelManager&) {}},
        ReachableCase{"FinishOnTheTopRow", [](LevelManager& m) { m.SetFinalPoint(m.Height() - 1); }},
        ReachableCase{"FinishAboveTheTop", [](LevelManager& m) { m.SetFinalPoint(m.Height() + 30); }},
        ReachableCase{"FinishBelowTheBottom", [](LevelManager& m) { m.SetFinalPoint(-4); }},
        ReachableCase{"FinishOnTheLastColumnAndRow",
                      [](LevelManager& m) {
                        // Only a file places the finish freely; the last cell is the farthest it may be.
                        VrelAtlas grid(40, 10);
                        grid.SetAtlasItem(39, 9, ItemType::Ground);
                        // LevelPath ends with a slash, so the file name can be appended directly.
                        // The music 3 and colour 2 match what the test set beforehand.
                        ASSERT_TRUE(engine::AtomicFile::Write(LevelManager::LevelPath() + "Corner.bytes",
                                                              game::LevelFile::Write(3, 2, 39, 9, grid)));
                        ASSERT_TRUE(m.LoadLevel("Corner", true));
                        // Makes sure that the load left the finish on the last column. Otherwise
                        // the case would no longer cover the corner.
                        ASSERT_EQ(m.FinalPointX(), 39);
                      }},
        ReachableCase{"LinksAtTheBorders",
                      [](LevelManager& m) {
                        m.SetWidth(40);
                        m.SetHeight(10);
                        // Four springs in the corners of a 40 by 10 grid, each linked to the
                        // opposite corner, so the smallest and largest coordinates occur both as
                        // keys and as targets.
                        Spring(m, {0, 0}, {39, 9});
                        Spring(m, {39, 9}, {0, 0});
                        Spring(m, {39, 0}, {0, 9});
                        Spring(m, {0, 9}, {39, 0});
                      }},
        ReachableCase{"ShrunkPastALinkedChild",
                      [](LevelManager& m) {
                        m.SetWidth(60);
                        // Width 40 keeps columns 0 to 39. The child at column 55 falls outside,
                        // while the one at 39 is on the last column kept.
                        Spring(m, {10, 1}, {55, 1});
                        Spring(m, {12, 1}, {39, 1});
                        m.SetWidth(40);
                      }},
        ReachableCase{"ShrunkPastALinkLeftOnAnEmptyCell",
                      [](LevelManager& m) {
                        m.SetWidth(60);
                        // Two springs; the fill starts from the one without a link, so the other's
                        // link stays on the emptied cell, which the shrink then cuts away.
                        m.Atlas()->SetAtlasItem(44, 1, ItemType::PlatformThrowUp);
                        Spring(m, {45, 1}, {5, 1});
                        m.Atlas()->FillAtlas(44, 1, ItemType::Null);
                        // Confirms that the link outlived its spring. Without it, the shrink below
                        // would have nothing to cut.
                        ASSERT_EQ(m.Atlas()->LinkedAtlasPositionCount(), 1);
                        m.SetWidth(32);
                      }},
        ReachableCase{"ShrunkInHeightUnderTheFinish",
                      [](LevelManager& m) {
                        m.SetHeight(20);
                        m.SetFinalPoint(19);
                        // Both the finish on row 19 and the child on row 18 lie above the 8 rows
                        // that remain. The spring itself on row 1 stays.
                        Spring(m, {3, 1}, {3, 18});
                        m.SetHeight(8);
                      }},
        ReachableCase{"PastedWithChildrenBeyondBothSides",
                      [](LevelManager& m) {
                        // A spring whose target lies 6 cells left, and one whose target lies 6 right.
                        VrelAtlas pattern(8, 2);
                        pattern.SetAtlasItem(6, 0, ItemType::PlatformThrowUp);
                        pattern.SetLinkedAtlasPosition(6, 0, game::AtlasPosition{0, 0});
                        VrelAtlas copy = pattern.CopyAtlasRect(6, 0, 1, 1);  // its child is at (-6, 0)
                        // The child would land in column 2 - 6 = -4, outside the grid.
                        m.Atlas()->PasteAtlasRect(2, 1, copy);
                        pattern.SetLinkedAtlasPosition(6, 0, game::AtlasPosition{12, 0});
                        // The target is now 12 - 6 = 6 cells to the right. From column 27 that is
                        // 33, past the last column 31; from column 10 it is 16.
                        m.Atlas()->PasteAtlasRect(27, 1, pattern.CopyAtlasRect(6, 0, 1, 1));
                        m.Atlas()->PasteAtlasRect(10, 1, pattern.CopyAtlasRect(6, 0, 1, 1));  // lands inside
                        // Of the three pasted springs, only the one at column 10 may keep its
                        // link.
                        ASSERT_EQ(m.Atlas()->LinkedAtlasPositionCount(), 1);
                      }},
        ReachableCase{"LinksSetOutsideByHand",
                      [](LevelManager& m) {
                        // The first link has its target left of the grid and the second has its
                        // key past column 31. The third lies wholly inside, and shows that a valid
                        // link beside them causes no trouble.
                        Spring(m, {3, 1}, {-2, 1});
                        m.Atlas()->SetLinkedAtlasPosition(40, 1, game::AtlasPosition{5, 1});
                        Spring(m, {4, 1}, {6, 1});
                      }},
        ReachableCase{"SnapshotBelowTheLeastSize",
                      [](LevelManager& m) {
                        // Smaller than the least level of 32 by 8 in both directions, with its far
                        // corner occupied. The manager has to bring it up to size before it can be
                        // saved.
                        VrelAtlas small(10, 4);
                        small.SetAtlasItem(9, 3, ItemType::Jelly);
                        m.SetAtlas(small);
                        ASSERT_EQ(m.Width(), 32);
                      }},
        ReachableCase{"MaximaLoweredBelowTheLevel",
                      [](LevelManager& m) {
                        // The level is already 200 wide, with its last column occupied, when the
                        // maximum drops to 40. The saved level must still open again.
                        m.SetWidth(200);
                        m.Atlas()->SetAtlasItem(199, 7, ItemType::Ground);
                        m.SetMaxSize(40, 8);
                      }},
        ReachableCase{"LargestLevel",
                      [](LevelManager& m) {
                        m.SetWidth(1000);
                        m.SetHeight(150);
                        m.SetFinalPoint(149);
                        // The links run between opposite corners of the largest grid, 1000 by 150.
                        // The ground row is filled last and covers the cells where the links end,
                        // not the springs on row 149.
                        Spring(m, {999, 149}, {0, 0});
                        Spring(m, {0, 149}, {999, 0});
                        m.Atlas()->FillAtlasRect(0, 0, 1000, 1, ItemType::Ground);
                      }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelManagerTest, ALevelSavedWithItsFinishAboveTheGridReopensWithItsCells) {
  VrelAtlas grid(32, 8);
  grid.FillAtlasRect(0, 0, 32, 2, ItemType::Ground);
  // What an earlier build wrote after SetFinalPoint(40).
  ASSERT_TRUE(engine::AtomicFile::Write(t.dataDir() / "Old.bytes", game::LevelFile::Write(1, 1, 22, 40, grid)));
  ASSERT_TRUE(manager->LoadLevel("Old", true));
  EXPECT_EQ(manager->Atlas()->AtlasToByteArray(), grid.AtlasToByteArray());
  // A finish outside the grid is moved to the nearest row, the top row 7. This differs from
  // lowering the height, which puts it on row 6.
  EXPECT_EQ(manager->FinalPointY(), 7);
  EXPECT_TRUE(t.LogContains("finish (22, 40) outside the 32 by 8 grid, moved to (22, 7)"));
}

TEST_F(LevelManagerTest, AGridBeyondTheMaximaIsRefusedAndTheLevelKept) {
  // The limit is set first, and the grid of 41 columns is then one too wide. The refusal must
  // leave the old size and the painted cell in place.
  manager->SetMaxSize(40, 8);
  manager->Atlas()->SetAtlasItem(1, 1, ItemType::Ground);
  VrelAtlas big(41, 8);
  manager->SetAtlas(big);
  EXPECT_EQ(manager->Width(), 32);
  EXPECT_EQ(manager->Atlas()->Item(1, 1), ItemType::Ground);
  EXPECT_TRUE(t.LogContains("A 41 by 8 grid exceeds the level's 40 by 8"));
}

}  // namespace
