#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/storage/atomic_file.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "game/editor/editor_scene.h"
#include "game/editor/element_adder_panel.h"
#include "game/editor/item_elem.h"
#include "game/foundation/switch.h"
#include "game/items/level_item_catalogue.h"
#include "game/run/jump_record.h"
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

// The same road with the game's own items, chosen in the palette: a floor
// with three platforms to hop, saved, opened again and test-played from
// the Test control with a recorded input, which carries the blob past the
// finish's column alive. The camera stands in for the run's follow camera.
struct EditorTestPlayTest : EditorScene {
  static constexpr const char* kRecord = "89-99 179-189 269-279";
  // The camera's x that shows the level's columns 19 to 31 clear of the controls.
  static constexpr float kFarView = 55;

  EditorTestPlayTest() {
    game::RegisterItemTemplates();
    manager->RegisterCatalogue(game::LevelItemCatalogue());
    game::ProtectedPlayerPrefs::SetInt("Blueprint_" + std::to_string(static_cast<int>(game::UnlockableItems::SimplePlatform)), 2);
    editor->SetState(game::LevelCanvasState::Paint);
    t.Step();
  }
  // Chooses the palette's entry of that name in category `tab`.
  void Choose(int tab, const std::string& name) {
    game::ElementAdderPanel& palette = *editor->paintPanel.Get();
    Tap(palette.toggleGroup->transform().GetChild(tab)->gameObject().GetComponent<game::Switch>());
    for (const auto& entry : palette.Entries()) {
      if (entry->gameObject().name() == name) {
        Tap(entry->selectButton.Get());
        return;
      }
    }
    ADD_FAILURE() << "no palette entry " << name;
  }
};

TEST_F(EditorTestPlayTest, ALevelBuiltFromThePaletteIsTestPlayedWithARecordedInputPastTheFinish) {
  ASSERT_TRUE(editor);
  Choose(0, "Ground");
  EXPECT_EQ(editor->SelectedItem(), ItemType::Ground);
  // The floor cell by cell, the view moved on halfway (the palette keeps
  // the right of the screen).
  for (int x = 0; x < 19; ++x) Stroke({{x, 0}});
  editor->camera->JumpTo(kFarView, kView.y);
  t.Step();
  for (int x = 19; x < 32; ++x) Stroke({{x, 0}});
  LookAtTheLevel();
  Choose(1, "Platform");
  EXPECT_EQ(editor->SelectedItem(), ItemType::Platform);
  Stroke({{8, 1}});
  Stroke({{14, 1}});
  editor->camera->JumpTo(kFarView, kView.y);
  t.Step();
  Stroke({{20, 1}});
  ASSERT_EQ(editor_testing::Cells(Grid(), 0, 0, 32), std::string(32, '#'));
  ASSERT_EQ(manager->ActualLevel().numberOfPlatfroms, 3);
  Tap(editor->save.Get());
  manager->LoadLevel("MyLevel", true);
  t.Step();
  EXPECT_EQ(editor_testing::Cells(Grid(), 1, 0, 32), "........_....._....._...........");

  Tap(editor->test.Get());
  ASSERT_EQ(state->sceneMode(), game::SceneMode::Test);
  const auto record = game::JumpRecord::Parse(kRecord);
  ASSERT_TRUE(record);
  const float finish = static_cast<float>(manager->FinalPointX()) * game::LevelManager::GRID_SIZE;
  game::CharacterMover* blob = nullptr;
  bool held = false;
  using Type = engine::InputEvent::Type;
  for (int frame = 0; frame < 600; ++frame) {
    if (!blob) blob = handler->ActualCharacter();
    if (blob) {
      if (handler->ActualCharacter() != blob) break;
      const engine::Vec3 at = blob->transform().position();
      if (at.x > finish + 1) break;
      camera->transform().SetPosition({at.x, kView.y, -10});
      if (record->IsHeldAt(blob->fixedSteps()) != held) {
        held = !held;
        Inject(held ? Type::PointerDown : Type::PointerUp, {640, 360});
      }
    }
    t.Step(1, 0.02);
  }
  ASSERT_TRUE(blob);
  ASSERT_EQ(handler->ActualCharacter(), blob) << "the blob died on the way";
  EXPECT_GT(blob->transform().position().x, finish) << "the blob got past the finish's column";
  EXPECT_EQ(blob->inputRecord().ToText(), kRecord);

  // The way back to the editor: the level as it was drawn.
  state->SetSceneMode(game::SceneMode::Edit);
  t.Step(2);
  EXPECT_TRUE(editor->gameObject().activeSelf());
  EXPECT_EQ(editor_testing::Cells(Grid(), 0, 0, 32), std::string(32, '#'));
}

}  // namespace
