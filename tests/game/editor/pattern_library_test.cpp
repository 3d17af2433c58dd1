/*
 * Covers tile patterns from picture to file to editor. The preview tests build grids in memory and
 * compare pixels as letters, and the file tests check which names map to a path inside the pattern
 * folder. The editor tests drive the panels by taps and strokes. There a pattern reaches the disk
 * either through the save dialog, as Keep does it, or directly through Write, and the library's
 * visible entries are then compared with the files. Patterns must be written before the library is
 * opened, since opening it is what brings directly written files into the list.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/application.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "game/editor/editor_message_popup.h"
#include "game/editor/editor_scene.h"
#include "game/editor/pattern_files.h"
#include "game/editor/pattern_panel.h"
#include "game/editor/pattern_preview.h"
#include "game/editor/pattern_save_panel.h"
#include "game/editor/vrel_item_group.h"
#include "game/foundation/switch.h"

namespace {

using editor_testing::EditorScene;
using game::AtlasPosition;
using game::ItemType;
using game::PatternPreview;
using game::VrelAtlas;

// The default colours, one letter each, for reading pictures.
char Letter(std::uint16_t c) {
  // These are the defaults that an empty {} argument stands for in the tests, so letters are
  // meaningful just for pictures made that way. An unmatched colour becomes '?', which shows up in
  // the printed row instead of passing for background.
  const PatternPreview::Colors k;
  if (c == k.background) return '.';
  if (c == k.ground) return '#';
  if (c == k.notTouchable) return '!';
  if (c == k.touchable) return '_';
  if (c == k.touchableGlass) return 'g';
  if (c == k.pipe) return 'P';
  if (c == k.jelly) return 'j';
  return '?';
}

std::string Row(const PatternPreview::Picture& p, int y) {
  std::string row;
  for (int x = 0; x < p.width; ++x) row += Letter(p.At(x, y));
  return row;
}

TEST(PatternPreviewTest, AWideGridIsCentredInAPictureOfTheCardsAspect) {
  VrelAtlas grid(40, 5);
  grid.FillAtlasRect(0, 0, 40, 5, ItemType::Ground);
  const PatternPreview::Picture p = PatternPreview::CreatePreview(grid, 2, {});
  ASSERT_EQ(p.width, 40);
  ASSERT_EQ(p.height, 20);
  // An aspect of 2 gives 40 / 2 = 20 rows for 5 rows of ground. The 15 spare rows split unevenly:
  // 8 before the ground (0 to 7) and 7 after it (13 to 19).
  for (int y = 0; y < 20; ++y) {
    EXPECT_EQ(Row(p, y), std::string(40, y >= 8 && y <= 12 ? '#' : '.')) << "row " << y;
  }
}

TEST(PatternPreviewTest, AGridTallerThanTheAspectIsShownWhole) {
  VrelAtlas grid(5, 4);
  grid.FillAtlasRect(0, 0, 5, 4, ItemType::Ground);
  const PatternPreview::Picture p = PatternPreview::CreatePreview(grid, 2, {});
  ASSERT_EQ(p.height, 4);
  ASSERT_EQ(p.width, 8);
  // Here the height decides: 4 rows times 2 is 8 columns for 5 of ground. Of the 3 spare columns
  // two come first and one last, the same rounding as for rows.
  for (int y = 0; y < 4; ++y) EXPECT_EQ(Row(p, y), "..#####.") << "row " << y;
  // No aspect to speak of: a square picture, and a huge pattern stays small.
  EXPECT_EQ(PatternPreview::CreatePreview(grid, 0, {}).width, 5);
  // Unscaled, this grid would need a picture of 5000 by 2500, so both sides have to be brought
  // under the limit, not just the one the grid fills.
  VrelAtlas wide(5000, 2);
  const PatternPreview::Picture sampled = PatternPreview::CreatePreview(wide, 2, {});
  EXPECT_LE(sampled.width, PatternPreview::kMaxSide);
  EXPECT_LE(sampled.height, PatternPreview::kMaxSide);
}

TEST(PatternPreviewTest, EachCellTakesTheColourOfWhatItIsAndWhatLiesAboveOrBelow) {
  struct Case {
    ItemType cell;
    ItemType above;
    ItemType below;
    char colour;
  };
  // Spikes take the ground colour when the neighbour on their attached side is ground: above for
  // Spike, below for SpikeInverse. GroundWithBoothSpikes needs ground on both sides, so ground
  // above alone leaves it '!'. A pipe below PlatformInverse has the same effect as ground.
  // Checkpoints and coins vanish into the background.
  const Case cases[] = {
      {ItemType::Spike, ItemType::Ground, ItemType::Null, '#'},
      {ItemType::Spike, ItemType::Null, ItemType::Ground, '!'},
      {ItemType::SpikeInverse, ItemType::Null, ItemType::Ground, '#'},
      {ItemType::GroundWithBoothSpikes, ItemType::Ground, ItemType::Null, '!'},
      {ItemType::GroundWithBoothSpikes, ItemType::Ground, ItemType::Ground, '#'},
      {ItemType::Platform, ItemType::Null, ItemType::Null, '_'},
      {ItemType::PlatformInverse, ItemType::Null, ItemType::Pipe, '#'},
      {ItemType::GlassPlatform, ItemType::Null, ItemType::Null, 'g'},
      {ItemType::CircuralSawBig, ItemType::Null, ItemType::Null, '!'},
      {ItemType::Jelly, ItemType::Null, ItemType::Null, 'j'},
      {ItemType::Pipe, ItemType::Null, ItemType::Null, 'P'},
      {ItemType::FloatingPlatform, ItemType::Null, ItemType::Null, '_'},
      {ItemType::Checkpoint, ItemType::Null, ItemType::Null, '.'},
      {ItemType::PickupCoin, ItemType::Null, ItemType::Null, '.'},
  };
  for (const Case& c : cases) {
    // A column of three keeps both neighbours of the tested middle cell inside the grid. Rows
    // count upward, so y 0 is below and y 2 is above.
    VrelAtlas grid(1, 3);
    grid.SetAtlasItem(0, 0, c.below);
    grid.SetAtlasItem(0, 1, c.cell);
    grid.SetAtlasItem(0, 2, c.above);
    EXPECT_EQ(Letter(PatternPreview::GetTexurePixelColor(grid, 0, 1, {})), c.colour)
        << "cell " << static_cast<int>(c.cell) << " under " << static_cast<int>(c.above) << " over "
        << static_cast<int>(c.below);
  }
  // The top row's sky above counts as empty.
  VrelAtlas top(1, 1);
  top.SetAtlasItem(0, 0, ItemType::Spike);
  EXPECT_EQ(Letter(PatternPreview::GetTexurePixelColor(top, 0, 0, {})), '!');
}

TEST(PatternFilesTest, NamesNeverLeadOutOfThePatternFolder) {
  // The engine has to exist first, because the pattern folder lies under the running application's
  // data path.
  testing_support::TestEngine t;
  const std::filesystem::path folder = game::PatternFiles::PatternPath();
  EXPECT_EQ(folder, engine::Application::persistentDataPath() / "Patterns");
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  struct Case {
    const char* name;
    bool typed;
    bool listed;
  };
  // The two lookups differ in one row: a sub-folder is accepted for a listed file but not for a
  // typed name. Dots are fine within a name but not at its start, and "caves/../x" is refused even
  // though it would resolve to a place inside the folder.
  const Case cases[] = {
      {"Wall", true, true},          {"my.pattern", true, true},   {"caves/deep", false, true},
      {"../Level", false, false},    {"caves/../x", false, false}, {".hidden", false, false},
      {"", false, false},            {"a\\b", false, false},       {"/etc/x", false, false},
      {"caves//x", false, false},
  };
  for (const Case& c : cases) {
    const auto typed = game::PatternFiles::TypedFile(c.name);
    const auto listed = game::PatternFiles::ListedFile(c.name);
    EXPECT_EQ(typed.has_value(), c.typed) << c.name;
    EXPECT_EQ(listed.has_value(), c.listed) << c.name;
    for (const auto& file : {typed, listed}) {
      if (!file) continue;
      // A comparison of path text, so the file need not exist. It also proves that the extension
      // is appended and does not replace what follows the last dot: "my.pattern" must give
      // "my.pattern.vrelatlas".
      const std::string relative = file->lexically_relative(folder).generic_string();
      EXPECT_EQ(relative, std::string(c.name) + ".vrelatlas") << c.name;
    }
  }
}

// The options are passed through so that a derived fixture can choose another data folder before
// the engine starts.
struct PatternLibraryTest : EditorScene {
  explicit PatternLibraryTest(testing_support::TestEngine::Options options = {}) : EditorScene(std::move(options)) {}

  game::PatternPanel& Library() { return *editor->patternPanel.Get(); }
  game::PatternSavePanel& Dialog() { return *editor->patternSavePanel.Get(); }
  // Keeps the order of Entries() but skips inactive cards, so an index into one list fits the
  // other just while no card is hidden.
  std::vector<std::string> Shown() {
    std::vector<std::string> names;
    for (game::LevelPattern* entry : Library().Entries()) {
      if (entry->gameObject().activeSelf()) names.push_back(entry->patternName());
    }
    return names;
  }
  // Selects the rectangle and offers it to the save dialog under `name`.
  void Keep(AtlasPosition from, AtlasPosition to, const std::string& name) {
    Tap(editor->selectToggle.Get());
    Stroke({from, to});
    Tap(editor->selectionToPattern.Get());
    // A failed ASSERT leaves this helper alone; the calling test would carry on.
    ASSERT_TRUE(Dialog().isShown());
    Dialog().fileName->SetText(name);
    t.Step();
  }
  // Goes around the dialog, so it can also store names the dialog refuses, such as one with a
  // sub-folder.
  static void Write(const std::string& relative, const VrelAtlas& grid) {
    ASSERT_TRUE(grid.Save(game::PatternFiles::PatternPath() / (relative + ".vrelatlas")));
  }
};

TEST_F(PatternLibraryTest, ASelectionKeptUnderANameIsListedFilteredAndDeletedAfterAsking) {
  ASSERT_TRUE(editor);
  Paint(ItemType::Ground, {{2, 0}, {3, 0}, {4, 0}});
  Paint(ItemType::Platform, {{3, 2}});
  Keep({2, 0}, {4, 2}, "my.pattern");
  ASSERT_TRUE(Dialog().save->gameObject().activeSelf());
  Tap(Dialog().save.Get());
  EXPECT_FALSE(Dialog().isShown());
  EXPECT_TRUE(std::filesystem::exists(game::PatternFiles::PatternPath() / "my.pattern.vrelatlas"));
  EXPECT_FALSE(editor->tools().currentSelection()) << "the kept selection ends";
  EXPECT_EQ(Shown(), std::vector<std::string>{"my.pattern"}) << "the library lists it at once";

  // The same name again: taken, no Save; a name with a separator: refused.
  Keep({2, 0}, {2, 0}, "my.pattern");
  EXPECT_FALSE(Dialog().save->gameObject().activeSelf());
  EXPECT_TRUE(Dialog().alreadyExists->gameObject().activeSelf());
  Dialog().fileName->SetText("../escape");
  t.Step();
  EXPECT_FALSE(Dialog().save->gameObject().activeSelf());
  EXPECT_TRUE(Dialog().alreadyExists->gameObject().activeSelf());
  // An empty name is neither savable nor taken, so the button and the notice are both hidden.
  Dialog().fileName->SetText("");
  t.Step();
  EXPECT_FALSE(Dialog().save->gameObject().activeSelf());
  EXPECT_FALSE(Dialog().alreadyExists->gameObject().activeSelf());
  Tap(Dialog().back.Get());
  // From the pattern folder, "../escape" points one level up, so that is where a stray file would
  // appear.
  EXPECT_FALSE(std::filesystem::exists(game::PatternFiles::PatternPath().parent_path() / "escape.vrelatlas"));

  // Words in any case, in any order; two spaces make an empty word.
  VrelAtlas piece(2, 1);
  piece.SetAtlasItem(0, 0, ItemType::Spike);
  for (const char* name : {"Spike wall", "wall of spikes", "Wall", "spikes", "caves/SPIKE-WALL"}) Write(name, piece);
  Tap(editor->patternsButton.Get());
  // The order ignores case; by raw character codes "Spike wall" and "Wall" would come before
  // "caves/SPIKE-WALL". "Spike wall" precedes "spikes" because a space sorts before 's'.
  EXPECT_EQ(Shown(), (std::vector<std::string>{"caves/SPIKE-WALL", "my.pattern", "Spike wall", "spikes", "Wall",
                                               "wall of spikes"}));
  // Every word must occur somewhere in the name, and parts of words count: "wall of spikes"
  // contains "spike". "Wall" and "spikes" each lack one of the two words, and the empty word
  // between the spaces excludes nothing.
  Library().filterInput->SetText("Wall  SPIKE");
  EXPECT_EQ(Shown(), (std::vector<std::string>{"caves/SPIKE-WALL", "Spike wall", "wall of spikes"}));
  Library().filterInput->SetText("");

  // Deleting asks first; no keeps the pattern, yes deletes file and card.
  game::LevelPattern* dotted = Library().Entries()[1];
  ASSERT_EQ(dotted->patternName(), "my.pattern");
  Tap(dotted->DeleteButton());
  ASSERT_TRUE(editor->MessagePopup()->isShown());
  Tap(editor->MessagePopup()->negativeButton.Get());
  EXPECT_TRUE(std::filesystem::exists(game::PatternFiles::PatternPath() / "my.pattern.vrelatlas"));
  Tap(dotted->DeleteButton());
  Tap(editor->MessagePopup()->positiveButton.Get());
  // Gives the removed card a frame to go before the rest are counted: six patterns less one.
  t.Step();
  EXPECT_FALSE(std::filesystem::exists(game::PatternFiles::PatternPath() / "my.pattern.vrelatlas"));
  EXPECT_EQ(Shown().size(), 5u);
  // One in a sub-folder is deleted from there.
  game::LevelPattern* nested = Library().Entries()[0];
  // Calling Delete directly skips the question that the card's button asks. Index 0 still holds
  // the nested pattern, as it sorts first with or without "my.pattern".
  Library().Delete(nested);
  t.Step();
  EXPECT_FALSE(std::filesystem::exists(game::PatternFiles::PatternPath() / "caves" / "SPIKE-WALL.vrelatlas"));
}

TEST_F(PatternLibraryTest, AnUnreadableFileIsLeftOutAndAChosenPatternFloatsForTheSelectTool) {
  ASSERT_TRUE(editor);
  VrelAtlas pattern(3, 2);
  pattern.FillAtlasRect(0, 0, 3, 1, ItemType::Ground);
  pattern.SetAtlasItem(1, 1, ItemType::PickupCoin);
  Write("Bump", pattern);
  {
    // The inner scope closes the stream, so both bytes are on disk before the library reads the
    // folder.
    std::ofstream broken(game::PatternFiles::PatternPath() / "Broken.vrelatlas", std::ios::binary);
    broken << "xx";
  }
  Tap(editor->patternsButton.Get());
  ASSERT_EQ(Shown(), std::vector<std::string>{"Bump"});
  // Chosen from the library in the Paint tool: the Select tool takes the
  // group, dragged and pasted like a copy.
  Tap(Library().Entries().front()->gameObject().GetComponent<engine::ui::Button>());
  EXPECT_FALSE(Library().isShown());
  EXPECT_EQ(editor->State(), game::LevelCanvasState::Select);
  EXPECT_TRUE(editor->selectToggle->isOn());
  ASSERT_TRUE(editor->tools().floatingGroup());
  // The coin is the middle cell of the upper row and ends up at (6, 3), the end of the stroke. The
  // ground below it then fills columns 5 to 7 of row 2; the last argument of Cells is the column
  // after the end.
  Stroke({{0, 7}, {6, 3}});
  Tap(editor->copyPasteSelection.Get());
  EXPECT_EQ(editor_testing::Cells(Grid(), 2, 5, 8), "###");
  EXPECT_EQ(editor_testing::Cells(Grid(), 3, 5, 8), ".$.");
}

TEST_F(PatternLibraryTest, TheBackKeyClosesTheDialogThenTheLibrary) {
  ASSERT_TRUE(editor);
  Paint(ItemType::Ground, {{2, 0}});
  Keep({2, 0}, {2, 0}, "one");
  // The dialog and the library are opened one after the other, so each press has a single panel to
  // close, and neither may reach the editor behind it.
  t.PressKey(engine::KeyCode::Escape);
  EXPECT_FALSE(Dialog().isShown());
  Tap(editor->patternsButton.Get());
  t.PressKey(engine::KeyCode::Escape);
  EXPECT_FALSE(Library().isShown());
  EXPECT_EQ(game::LevelCanvas::Instance(), editor) << "the editor stays";
}

// Phones keep their data in folders whose names hold dots.
struct DottedDataFolderTest : PatternLibraryTest {
  // Static because it runs before the base class, and with it the engine, is constructed.
  static testing_support::TestEngine::Options Dotted() {
    testing_support::TestEngine::Options o;
    // The process id keeps test runs in parallel apart. Leftovers under a reused id are removed
    // first, since an old pattern would show up in the list.
    o.dataDir = std::filesystem::temp_directory_path() / ("com.vrel.game.files." + std::to_string(::getpid()));
    std::filesystem::remove_all(o.dataDir);
    std::filesystem::create_directories(o.dataDir);
    return o;
  }
  DottedDataFolderTest() : PatternLibraryTest(Dotted()) {}
  // The engine belongs to the base class and is still alive in this body, so its data path can be
  // read here.
  ~DottedDataFolderTest() override { std::filesystem::remove_all(t.dataDir()); }
};

TEST_F(DottedDataFolderTest, EveryPatternIsListedUnderItsOwnName) {
  ASSERT_TRUE(editor);
  VrelAtlas piece(1, 1);
  piece.SetAtlasItem(0, 0, ItemType::Ground);
  // One name with a dot and one without: cutting the full path at its first dot would spoil both,
  // cutting the bare name there would spoil "a.b".
  for (const char* name : {"a.b", "plain"}) Write(name, piece);
  Tap(editor->patternsButton.Get());
  EXPECT_EQ(Shown(), (std::vector<std::string>{"a.b", "plain"}));
}

}  // namespace
