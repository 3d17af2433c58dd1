#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/storage/atomic_file.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "game/editor/editor_scene.h"
#include "game/foundation/switch.h"
#include "game/level/level_file.h"
#include "level_text/level_text_format.h"

namespace {

using editor_testing::EditorScene;
using game::AtlasPosition;
using game::ItemType;

// What the session below leaves, as the level text tool writes it.
constexpr const char* kDrawn =
    "music 0\n"
    "color 0\n"
    "finish 22 2\n"
    "link 9 1 12 4\n"
    "grid\n"
    "................................\n"
    "..$.$...........................\n"
    "..$.$...........................\n"
    "......._........................\n"
    "...._........PP.................\n"
    ".._.............................\n"
    ".........S......................\n"
    "##################..............\n";

struct EditorSessionTest : EditorScene {
  void Use(game::Switch* tool) { Tap(tool); }
  std::string GridText() const {
    tools::LevelText level{manager->ActualLevel().music, manager->ActualLevel().color(), manager->FinalPointX(),
                           manager->FinalPointY(), manager->Atlas()->Clone()};
    return tools::LevelTextFormat::Write(level).value_or("(no text)");
  }
};

// A small level drawn with every tool through the pointer and the tool bar,
// undone and redone, saved, and opened again: the file is the one the level
// text tool makes of the same grid.
TEST_F(EditorSessionTest, ALevelDrawnWithEveryToolSavesAsTheTextToolWritesItAndOpensAgain) {
  ASSERT_TRUE(editor);
  // Paint: the ground, a block, three platforms, coins, a spring.
  Paint(ItemType::Ground, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0},
                           {10, 0}, {11, 0}, {12, 0}, {13, 0}, {14, 0}, {15, 0}, {16, 0}, {17, 0}});
  Paint(ItemType::Ground, {{13, 3}, {14, 3}, {15, 3}});
  Paint(ItemType::Platform, {{2, 2}});
  Paint(ItemType::Platform, {{4, 3}});
  Paint(ItemType::Platform, {{6, 4}});
  Paint(ItemType::PickupCoin, {{2, 5}, {3, 5}, {4, 5}});
  Paint(ItemType::PlatformThrowUp, {{9, 1}});
  // Fill: the block turns to pipe, the ground under it stays.
  Use(editor->fillToggle.Get());
  editor->SetSelectedItem(ItemType::Pipe);
  Stroke({{14, 3}});
  // Move: the spring's target from beside it to up ahead.
  Use(editor->moveToggle.Get());
  Stroke({{10, 1}, {11, 3}, {12, 4}});
  // Erase: the middle coin.
  Use(editor->eraseToggle.Get());
  Stroke({{3, 5}});
  // Select, copy and paste the coins a row higher.
  Use(editor->selectToggle.Get());
  Stroke({{2, 5}, {4, 5}});
  Tap(editor->copyPasteSelection.Get());
  Stroke({{2, 5}, {2, 6}});
  Tap(editor->copyPasteSelection.Get());
  // Select, cut and paste the top platform one column on.
  Stroke({{6, 4}});
  Tap(editor->cutPasteSelection.Get());
  Stroke({{6, 4}, {7, 4}});
  Tap(editor->cutPasteSelection.Get());
  // Select and delete the block's last cell.
  Stroke({{15, 3}});
  Tap(editor->deleteSelection.Get());
  // A checkpoint, then the finish two rows up.
  Use(editor->paintToggle.Get());
  Paint(ItemType::Checkpoint, {{16, 1}});
  Use(editor->adjustToggle.Get());
  LookAtTheLevel();
  Stroke({{5, 2}});
  // Undo the checkpoint and the delete, redo the delete.
  Tap(editor->undo.Get());
  Tap(editor->undo.Get());
  EXPECT_EQ(editor_testing::Cells(Grid(), 3, 13, 16), "PPP");
  Tap(editor->redo.Get());
  EXPECT_EQ(GridText(), kDrawn);
  EXPECT_TRUE(editor_testing::LinksConsistent(*manager));

  Tap(editor->save.Get());
  const std::filesystem::path file = t.dataDir() / "MyLevel.bytes";
  auto stored = engine::AtomicFile::Read(file, 1 << 20);
  ASSERT_TRUE(stored) << file;
  // The text tool's own road: text to level, as `level_text encode` does.
  auto text = tools::LevelTextFormat::Parse(kDrawn);
  ASSERT_TRUE(text);
  game::LevelHeader header;
  header.music = text->music;
  header.color = text->color;
  header.finalPointX = text->finalPointX;
  header.finalPointY = text->finalPointY;
  EXPECT_EQ(*stored, game::LevelFile::Write(header, text->atlas)) << "the saved file is the tool's file";

  // Opened again, the level is the one drawn and the editor shows its size.
  Paint(ItemType::PickupCoin, {{0, 7}});
  manager->LoadLevel("MyLevel", true);
  t.Step();
  EXPECT_EQ(GridText(), kDrawn);
  EXPECT_FALSE(manager->ChangedSinceLastBackup());
  EXPECT_EQ(editor->widthField->text(), "32");
  EXPECT_EQ(editor->heightField->text(), "8");
}

}  // namespace
