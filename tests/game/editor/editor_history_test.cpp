#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/input_field.h"
#include "game/editor/editor_history.h"
#include "game/editor/editor_scene.h"
#include "game/foundation/switch.h"

namespace {

using editor_testing::EditorScene;
using editor_testing::LinksConsistent;
using game::AtlasPosition;
using game::EditorHistory;
using game::ItemType;
using game::VrelAtlas;
using Buffer = EditorHistory::Buffer;

VrelAtlas Marked(int width) { return VrelAtlas(width, 8); }

TEST(EditorHistoryTest, ANewChangeEndsTheRedoListAndEachListKeepsItsNewestSixteen) {
  EditorHistory history;
  for (int w = 1; w <= 20; ++w) history.Backup(Marked(w));
  EXPECT_EQ(history.Count(Buffer::UNDO), 16);
  history.Push(Buffer::REDO, Marked(100));
  EXPECT_EQ(history.Count(Buffer::UNDO), 16) << "the grid an undo replaces leaves the undo list alone";
  EXPECT_EQ(history.Take(Buffer::UNDO)->Width(), 20);
  history.Backup(Marked(21));
  EXPECT_TRUE(history.IsEmpty(Buffer::REDO));
  std::vector<int> oldestFirst;
  while (auto snapshot = history.Take(Buffer::UNDO)) oldestFirst.insert(oldestFirst.begin(), snapshot->Width());
  EXPECT_EQ(oldestFirst.front(), 5);
  EXPECT_EQ(oldestFirst.back(), 21);
  EXPECT_FALSE(history.Take(Buffer::UNDO));
}

struct EditorLinksTest : EditorScene {
  void Type(engine::ui::InputField& field, const std::string& text) {
    field.ActivateInputField();
    field.SetText(text);
    field.DeactivateInputField();
    t.Step();
  }
  // A spring at `at` whose target the Move tool carries to `target`.
  void Spring(AtlasPosition at, AtlasPosition target) {
    Tap(editor->paintToggle.Get());
    Paint(ItemType::PlatformThrowUp, {at});
    Tap(editor->moveToggle.Get());
    Stroke({{at.x + 1, at.y}, target});
  }
};

// Resizing cuts the cells that held springs' targets, a fill covers a
// spring, and everything is undone and redone: at every step each link
// starts on a spring inside the grid and ends inside it, and each spring's
// target stands at its link.
TEST_F(EditorLinksTest, UndoAndRedoOfResizesAndFillsKeepEveryLinkOnItsSpringInsideTheGrid) {
  Type(*editor->heightField, "12");
  Type(*editor->widthField, "40");
  editor->camera->JumpTo(kView.x, kView.y + 4);
  t.Step();
  Spring({5, 6}, {6, 10});
  Spring({12, 2}, {16, 2});
  manager->SetWidth(40);  // no change: the level is already that wide
  ASSERT_TRUE(LinksConsistent(*manager));
  // The far target is out of view: the move tool's last cell is taken
  // straight from the grid, as the pointer would reach it after scrolling.
  Grid().SetLinkedAtlasPosition(12, 2, AtlasPosition{38, 5});
  manager->UpdateItemsFromAtlas();
  ASSERT_TRUE(LinksConsistent(*manager));

  std::vector<std::string> steps;
  auto check = [&](const std::string& step) {
    steps.push_back(step);
    EXPECT_TRUE(LinksConsistent(*manager)) << step;
  };
  Type(*editor->heightField, "8");  // the first target's row goes
  check("height 8");
  EXPECT_EQ(manager->Height(), 8);
  Type(*editor->widthField, "32");  // the second target's column goes
  check("width 32");
  EXPECT_EQ(manager->Width(), 32);
  editor->camera->JumpTo(kView.x, kView.y);
  t.Step();
  Tap(editor->fillToggle.Get());
  editor->SetSelectedItem(ItemType::Ground);
  Stroke({{5, 6}});  // the first spring goes under ground
  check("fill");
  EXPECT_FALSE(Grid().GetLinkedAtlasPosition(5, 6));

  for (int i = 0; i < 3; ++i) {
    editor->RestoreFrom(Buffer::UNDO);
    t.Step();
    check("undo " + std::to_string(i + 1));
  }
  EXPECT_EQ(manager->Width(), 40);
  EXPECT_EQ(manager->Height(), 12);
  auto first = Grid().GetLinkedAtlasPosition(5, 6);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->y, 10) << "the target is back in its row";
  auto second = Grid().GetLinkedAtlasPosition(12, 2);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->x, 38);
  for (int i = 0; i < 3; ++i) {
    editor->RestoreFrom(Buffer::REDO);
    t.Step();
    check("redo " + std::to_string(i + 1));
  }
  EXPECT_EQ(manager->Width(), 32);
  EXPECT_EQ(Grid().Item(5, 6), ItemType::Ground);
  EXPECT_EQ(steps.size(), 9u);
}

}  // namespace
