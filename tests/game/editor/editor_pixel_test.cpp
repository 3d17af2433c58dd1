/*
 * Draws a level in the editor offscreen and checks sampled pixels of the result. The fixture swaps
 * in the game's own items and a known sky colour, then the test fills the grid directly and leaves
 * a selection drag open while one frame is captured. Grid lines, selection outline and tool bar
 * are read from that frame. Only then is the drag released and the back control tapped, and a
 * second capture checks the question window.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/codec/image.h"
#include "engine/render/graphics.h"
#include "engine/ui/button.h"
#include "game/editor/editor_message_popup.h"
#include "game/editor/editor_scene.h"
#include "game/editor/editor_sprites.h"
#include "game/foundation/palette.h"
#include "game/foundation/switch.h"
#include "game/items/item_scene.h"
#include "game/items/level_item_catalogue.h"
#include "support/pixel_probe.h"

namespace {

using editor_testing::EditorScene;
using game::AtlasPosition;
using game::ItemType;
using testing_support::Near;
using testing_support::Rgb;
using testing_support::Show;

constexpr engine::Color kSky = engine::Color::FromHex(0x9ED8F5);

// The editor over a small level of the game's own items (the ground stood
// in), drawn offscreen at 1280x720.
struct EditorPixelTest : EditorScene {
  // The base constructor has already opened the level with its small test catalogue, so the game's
  // items are registered on top of a running editor.
  EditorPixelTest() : EditorScene(editor_testing::Offscreen()) {
    game::RegisterItemTemplates();
    item_testing::RegisterStandInGround();
    manager->RegisterCatalogue(game::LevelItemCatalogue());
    camera->SetBackgroundColor(kSky);
  }
  Rgb At(const engine::Image& frame, engine::Vec2 screen) const { return editor_testing::PixelAt(frame, screen); }
  engine::Vec2 Corner(int x, int y) const {
    // No half cell is added here, unlike ScreenOf, so the point falls where grid lines cross
    // instead of on a cell's centre.
    const float size = game::LevelManager::GRID_SIZE;
    const engine::Vec3 p = camera->WorldToScreenPoint({static_cast<float>(x) * size, static_cast<float>(y) * size, 0});
    return {p.x, p.y};
  }
};

TEST_F(EditorPixelTest, TheGridTheSelectionOutlineAndTheToolBarAreDrawn) {
  if (!t.engine().window()) GTEST_SKIP() << "no offscreen GL here";
  ASSERT_TRUE(editor);
  game::VrelAtlas& grid = Grid();
  // Ground covers columns 0 to 6 and 10 to 18, and the glass below bridges the gap at columns 7 to
  // 9.
  grid.FillAtlasRect(0, 0, 7, 2, ItemType::Ground);
  grid.FillAtlasRect(10, 0, 9, 2, ItemType::Ground);
  grid.FillAtlasRect(13, 2, 3, 1, ItemType::Ground);
  grid.SetAtlasItem(4, 2, ItemType::PlatformThrowUp);
  grid.SetLinkedAtlasPosition(4, 2, AtlasPosition{8, 5});
  grid.SetAtlasItem(11, 2, ItemType::CircuralSaw);
  grid.FillAtlasRect(7, 3, 3, 1, ItemType::GlassPlatform);
  for (int x : {2, 3, 14}) grid.SetAtlasItem(x, 4, ItemType::PickupCoin);
  grid.SetAtlasItem(16, 4, ItemType::PickupJetPack);
  manager->UpdateItemsFromAtlas();
  // A selection being dragged over the coins and the glass.
  Tap(editor->selectToggle.Get());
  using Type = engine::InputEvent::Type;
  Inject(Type::PointerMove, ScreenOf(AtlasPosition{2, 3}));
  // The pointer stays down until after the capture, so the frame shows a selection still in
  // progress.
  Inject(Type::PointerDown, ScreenOf(AtlasPosition{2, 3}));
  t.Step();
  Inject(Type::PointerMove, ScreenOf(AtlasPosition{9, 5}));
  t.Step(20);

  const std::filesystem::path shot = std::filesystem::current_path() / "level_editor.png";
  // A picture left by an earlier run would satisfy the exists check below.
  std::filesystem::remove(shot);
  engine::Graphics::RequestScreenshot(shot.string());
  engine::Graphics::RequestCapture();
  t.Step();
  EXPECT_TRUE(std::filesystem::exists(shot)) << shot;
  const engine::Image& frame = engine::Graphics::LastCapture();

  // The grid: a line between two empty cells is lighter than the sky beside it.
  const engine::Vec2 line = Corner(12, 6) + engine::Vec2(0, 20);
  const Rgb onLine = At(frame, line);
  const Rgb beside = At(frame, line + engine::Vec2(20, 0));
  EXPECT_TRUE(Near(beside, kSky, 12)) << Show(beside);
  // Red has room to rise: the sky's is 158, so the line needs more than 168, while blue starts at
  // 245 and could gain 10 at most.
  EXPECT_GT(onLine.r, beside.r + 10) << Show(onLine) << " against " << Show(beside);
  // The selection's outline runs along its left edge in the selection's yellow.
  const engine::Vec2 edge = Corner(2, 4) + engine::Vec2(0, 10);
  bool yellow = false;
  // Tries 13 pixels across the edge and stops at the first match, so the outline may sit up to 6
  // pixels either side.
  for (int dx = -6; dx <= 6 && !yellow; ++dx) {
    yellow = Near(At(frame, edge + engine::Vec2(static_cast<float>(dx), 0)), game::EditorSprites::kSelection, 40);
  }
  EXPECT_TRUE(yellow) << "no outline near " << edge.x << ", " << edge.y;
  // The tool bar: the chosen tool's face is blue, the others cream.
  // Beside the icon, above the label.
  const engine::Vec2 face(-30, 0);
  const Rgb chosen = At(frame, ScreenOf(*editor->selectToggle) + face);
  const Rgb other = At(frame, ScreenOf(*editor->paintToggle) + face);
  EXPECT_TRUE(Near(chosen, game::Palette::primary, 40)) << Show(chosen);
  EXPECT_TRUE(Near(other, game::Palette::panel, 40)) << Show(other);

  // Ends the drag begun above before the next tap presses the pointer again.
  Inject(Type::PointerUp, ScreenOf(AtlasPosition{9, 5}));
  t.Step(2);

  // Leaving unsaved asks first, over the dimmed editor.
  Tap(editor->back.Get());
  ASSERT_TRUE(editor->MessagePopup()->isShown());
  const std::filesystem::path question = std::filesystem::current_path() / "level_editor_question.png";
  engine::Graphics::RequestScreenshot(question.string());
  engine::Graphics::RequestCapture();
  t.Step();
  EXPECT_TRUE(std::filesystem::exists(question)) << question;
  const Rgb window = At(engine::Graphics::LastCapture(), {640, 330});
  EXPECT_TRUE(Near(window, game::Palette::panel, 30)) << Show(window);
}

}  // namespace
