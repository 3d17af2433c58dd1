#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "game/editor/editor_scene.h"
#include "game/editor/editor_tools.h"
#include "game/editor/item_selection.h"
#include "game/editor/vrel_item_group.h"
#include "game/foundation/switch.h"
#include "game/level/level_item.h"
#include "game/level/level_item_child.h"

namespace {

using editor_testing::EditorScene;
using editor_testing::LinksConsistent;
using game::AtlasPosition;
using game::ItemType;
using game::LevelCanvasState;
using Buffer = game::EditorHistory::Buffer;
using Buttons = game::EditorTools::SelectionButtons;

// The tools driven as the player drives them: taps on the tool bar and
// strokes of the pointer over the level, through the engine's input.
struct EditorToolsTest : EditorScene {
  std::string Row(int y, int from = 0, int to = 12) { return editor_testing::Cells(Grid(), y, from, to); }
  int Undos() const { return editor->tools().history().Count(Buffer::UNDO); }
  game::VrelItemGroup* Floating() const { return editor->tools().floatingGroup(); }
  void Select(AtlasPosition from, AtlasPosition to) {
    Tap(editor->selectToggle.Get());
    Stroke({from, to});
  }
};

TEST_F(EditorToolsTest, AStrokePaintsEmptyCellsOnlyAndIsOneUndoStep) {
  ASSERT_TRUE(editor);
  Paint(ItemType::Ground, {{0, 0}, {1, 0}, {2, 0}, {3, 0}});
  Paint(ItemType::PickupCoin, {{2, 0}, {2, 1}});  // the ground stays where it is
  EXPECT_EQ(Row(0), "####........");
  EXPECT_EQ(Row(1), "..$.........");
  EXPECT_EQ(Undos(), 2);
  Tap(editor->undo.Get());
  EXPECT_EQ(Row(1), "............");
  Tap(editor->undo.Get());
  EXPECT_EQ(Row(0), "............");
  EXPECT_FALSE(editor->undo->gameObject().activeSelf()) << "nothing is left to undo";
  Tap(editor->redo.Get());
  EXPECT_EQ(Row(0), "####........");
  // Paint without an item erases, and a stroke that changes nothing adds no step.
  Paint(ItemType::Null, {{1, 0}, {2, 0}});
  Paint(ItemType::Null, {{6, 0}, {7, 0}});
  EXPECT_EQ(Row(0), "#..#........");
  EXPECT_EQ(Undos(), 2);
  EXPECT_FALSE(editor->redo->gameObject().activeSelf()) << "a new stroke ends what could be redone";
}

TEST_F(EditorToolsTest, ALimitedTypeAtItsLimitIsNotPaintedUntilOneIsErased) {
  Paint(ItemType::Checkpoint, {{1, 2}, {3, 2}, {5, 2}, {7, 2}});
  EXPECT_EQ(Row(2), ".C.C.C......");
  Tap(editor->eraseToggle.Get());
  Stroke({{3, 2}});
  Tap(editor->paintToggle.Get());
  Paint(ItemType::Checkpoint, {{7, 2}, {9, 2}});
  EXPECT_EQ(Row(2), ".C...C.C....");
}

TEST_F(EditorToolsTest, SeventeenStrokesKeepSixteenUndoSteps) {
  for (int x = 0; x < 17; ++x) Paint(ItemType::PickupCoin, {{x, 3}});
  EXPECT_EQ(Undos(), 16);
  for (int i = 0; i < 16; ++i) editor->RestoreFrom(Buffer::UNDO);
  EXPECT_EQ(Row(3, 0, 17), "$................") << "the first stroke can no longer be undone";
  EXPECT_EQ(editor->tools().history().Count(Buffer::REDO), 16);
}

TEST_F(EditorToolsTest, FillReplacesTheRegionAndDropsTheLinksOfCellsItFilled) {
  Paint(ItemType::Ground, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}, {2, 2}, {1, 2}, {0, 2}});
  Tap(editor->fillToggle.Get());
  editor->SetSelectedItem(ItemType::Pipe);
  Stroke({{0, 1}});  // the hollow inside the ground
  EXPECT_EQ(Row(1, 0, 5), "PPP#.");
  // A link left on an empty cell (as an old file may hold) goes with the
  // fill that covers its cell.
  Grid().SetLinkedAtlasPosition(8, 4, AtlasPosition{9, 4});
  editor->SetSelectedItem(ItemType::Ground);
  Stroke({{8, 6}});
  EXPECT_FALSE(Grid().GetLinkedAtlasPosition(8, 4));
  EXPECT_EQ(Undos(), 3);
}

TEST_F(EditorToolsTest, MoveCarriesAnItemOverFreeCellsAndItsTargetKeepsItsCell) {
  Paint(ItemType::PlatformThrowUp, {{6, 2}});  // its target starts on (7, 2)
  Paint(ItemType::PickupCoin, {{2, 2}});
  ASSERT_TRUE(LinksConsistent(*manager));
  Tap(editor->moveToggle.Get());
  // The coin blocks the way at (2, 2): the spring stops at the last free cell.
  Stroke({{6, 2}, {5, 2}, {4, 2}, {3, 2}, {2, 2}});
  EXPECT_EQ(Row(2), "..$S........");
  auto link = Grid().GetLinkedAtlasPosition(3, 2);
  ASSERT_TRUE(link);
  EXPECT_EQ(link->x, 7) << "the target stays on its cell";
  EXPECT_TRUE(LinksConsistent(*manager));
  // The target moves on its own and writes its spring's link.
  Stroke({{7, 2}, {7, 4}, {9, 5}});
  link = Grid().GetLinkedAtlasPosition(3, 2);
  ASSERT_TRUE(link);
  EXPECT_EQ(link->x, 9);
  EXPECT_EQ(link->y, 5);
  EXPECT_TRUE(LinksConsistent(*manager));
  EXPECT_EQ(Undos(), 4);
  Tap(editor->undo.Get());
  link = Grid().GetLinkedAtlasPosition(3, 2);
  ASSERT_TRUE(link);
  EXPECT_EQ(link->x, 7) << "the target's move is undone too";
  EXPECT_TRUE(LinksConsistent(*manager));
}

TEST_F(EditorToolsTest, ACutDraggedAndPastedIsUndoneInOneStep) {
  Paint(ItemType::PickupCoin, {{1, 1}, {2, 1}});
  Paint(ItemType::Platform, {{2, 2}});
  Select({1, 1}, {2, 2});
  ASSERT_EQ(editor->tools().buttons(), Buttons::Selected);
  Tap(editor->cutPasteSelection.Get());
  EXPECT_EQ(editor->tools().buttons(), Buttons::PasteAfterCut);
  EXPECT_EQ(Row(1), "............") << "a cut lifts the cells out";
  ASSERT_TRUE(Floating());
  // Dragged by a press inside it: it moves by the pointer's offset.
  Stroke({{1, 1}, {4, 2}, {6, 3}});
  EXPECT_EQ(Floating()->X(), 6);
  EXPECT_EQ(Floating()->Y(), 3);
  Tap(editor->cutPasteSelection.Get());
  EXPECT_FALSE(Floating());
  EXPECT_EQ(Row(3), "......$$....");
  EXPECT_EQ(Row(4), "......._....");
  Tap(editor->undo.Get());
  EXPECT_EQ(Row(1), ".$$.........");
  EXPECT_EQ(Row(3), "............");
}

TEST_F(EditorToolsTest, ACopyPastesNoMoreOfALimitedTypeThanTheLimitLeaves) {
  Paint(ItemType::Checkpoint, {{0, 3}, {1, 3}});
  Select({0, 3}, {1, 3});
  Tap(editor->copyPasteSelection.Get());
  ASSERT_EQ(editor->tools().buttons(), Buttons::PasteAfterCopy);
  // A press away from the group centres it on the pointer.
  Stroke({{8, 3}});
  EXPECT_EQ(Floating()->X(), 7);
  Tap(editor->copyPasteSelection.Get());
  EXPECT_EQ(Row(3), "CC.....C....") << "room for one more: the first of the group";
  EXPECT_EQ(Undos(), 2) << "the paste of a copy is its own step";
}

TEST_F(EditorToolsTest, AGroupHalfOutsideTheGridPastesItsCellsInside) {
  Paint(ItemType::PickupCoin, {{2, 1}, {3, 1}, {4, 1}});
  Select({2, 1}, {4, 1});
  Tap(editor->copyPasteSelection.Get());
  Floating()->SetPosition(-1, 5);
  Tap(editor->copyPasteSelection.Get());
  EXPECT_EQ(Row(5), "$$..........");
  EXPECT_TRUE(LinksConsistent(*manager));
}

TEST_F(EditorToolsTest, ASelectionOfEmptyCellsSelectsNothingAndDeleteClearsTheChosenRectangle) {
  Select({5, 4}, {8, 5});
  EXPECT_EQ(editor->tools().buttons(), Buttons::None);
  EXPECT_FALSE(editor->tools().selectionGroup());
  // A spring and its far target: the selection's copy reaches the target,
  // the delete clears only the rectangle chosen.
  Tap(editor->paintToggle.Get());
  Paint(ItemType::PlatformThrowUp, {{1, 1}});
  Paint(ItemType::PickupCoin, {{5, 1}, {5, 0}});
  Tap(editor->moveToggle.Get());
  Stroke({{2, 1}, {6, 1}});  // the target, one column past the coin
  Select({0, 0}, {1, 1});
  ASSERT_EQ(editor->tools().buttons(), Buttons::Selected);
  Tap(editor->deleteSelection.Get());
  EXPECT_EQ(Row(1), ".....$......");
  EXPECT_EQ(Row(0), ".....$......");
  EXPECT_TRUE(LinksConsistent(*manager));
}

TEST_F(EditorToolsTest, TheFinishToolMovesTheFinishRowWithoutAnUndoStep) {
  Tap(editor->adjustToggle.Get());
  LookAtTheLevel();  // the tool aimed the camera at the finish
  Stroke({{3, 2}, {3, 4}});
  EXPECT_EQ(manager->FinalPointY(), 4);
  Stroke({{3, 7}});  // the top row is out of its reach
  EXPECT_EQ(manager->FinalPointY(), 4);
  EXPECT_EQ(Undos(), 0);
}

TEST_F(EditorToolsTest, LosingFocusEndsTheStrokeAndPutsALiftedItemDown) {
  Paint(ItemType::Platform, {{1, 1}});
  Tap(editor->moveToggle.Get());
  using Type = engine::InputEvent::Type;
  Inject(Type::PointerMove, ScreenOf(AtlasPosition{1, 1}));
  Inject(Type::PointerDown, ScreenOf(AtlasPosition{1, 1}));
  t.Step();
  Inject(Type::PointerMove, ScreenOf(AtlasPosition{4, 3}));
  t.Step();
  t.engine().SetFocus(false);
  t.Step();
  EXPECT_FALSE(editor->tools().stroking());
  EXPECT_EQ(Row(3), "...._.......");
  EXPECT_EQ(Undos(), 2) << "the move up to there is one undo step";
  t.engine().SetFocus(true);
  Inject(Type::PointerMove, ScreenOf(AtlasPosition{8, 3}));
  Inject(Type::PointerUp, ScreenOf(AtlasPosition{8, 3}));
  t.Step(2);
  EXPECT_EQ(Row(3), "...._.......");
}

TEST_F(EditorToolsTest, PressesOnTheControlsOrWhileTheStartListIsOpenPaintNothing) {
  editor->SetSelectedItem(ItemType::PickupCoin);
  editor->startSelector->Show();
  Stroke({{4, 4}});
  editor->startSelector->Hide();
  t.Step();
  EXPECT_EQ(Row(4), "............");
  // A press that starts on the tool bar does not draw when dragged onto the grid.
  using Type = engine::InputEvent::Type;
  Inject(Type::PointerMove, ScreenOf(*editor->fillToggle));
  Inject(Type::PointerDown, ScreenOf(*editor->fillToggle));
  t.Step();
  Inject(Type::PointerMove, ScreenOf(AtlasPosition{4, 4}));
  t.Step();
  Inject(Type::PointerUp, ScreenOf(AtlasPosition{4, 4}));
  t.Step(2);
  EXPECT_EQ(Row(4), "............");
}

TEST_F(EditorToolsTest, TheToolSwitchesPickOneToolAndTheActiveOneStays) {
  struct Case {
    game::Switch* tap;
    LevelCanvasState tool;
  };
  for (const Case& c : std::vector<Case>{{editor->fillToggle.Get(), LevelCanvasState::Fill},
                                         {editor->fillToggle.Get(), LevelCanvasState::Fill},
                                         {editor->selectToggle.Get(), LevelCanvasState::Select},
                                         {editor->adjustToggle.Get(), LevelCanvasState::AdjustEnd},
                                         {editor->paintToggle.Get(), LevelCanvasState::Paint}}) {
    Tap(c.tap);
    EXPECT_EQ(editor->State(), c.tool);
    for (game::Switch* sw : {editor->paintToggle.Get(), editor->fillToggle.Get(), editor->eraseToggle.Get(),
                             editor->moveToggle.Get(), editor->selectToggle.Get(), editor->adjustToggle.Get()}) {
      EXPECT_EQ(sw->isOn(), sw == c.tap) << sw->gameObject().name();
    }
  }
}

}  // namespace
