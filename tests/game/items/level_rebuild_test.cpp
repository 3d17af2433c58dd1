// A rebuild through the columns around an edit must leave the level as a
// rebuild through every column does: the game's own item templates, a table
// of edit sequences at run boundaries, at the grid's edges and on links.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "game/items/level_item_catalogue.h"
#include "game/level/game_state_controller.h"
#include "game/level/item_catalogue.h"
#include "game/level/level_builder.h"
#include "game/level/level_item.h"
#include "game/level/level_item_child.h"
#include "game/level/vrel_atlas.h"
#include "support/test_engine.h"

namespace {

using game::ItemType;
using game::LevelBuilder;
using game::VrelAtlas;
using Edit = std::function<void(VrelAtlas&)>;

// Three decimals still tell cells apart while rounding noise from the transforms mostly
// disappears, so two levels built in different ways can be compared as plain text.
std::string Number(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", static_cast<double>(value));
  return text;
}

std::string Vector(engine::Vec2 v) { return "(" + Number(v.x) + " " + Number(v.y) + ")"; }

// What a player sees and the blob meets of an object and everything under it.
void Describe(const engine::GameObject& object, const std::string& indent, std::string& out) {
  // The z coordinate is left out, so a difference in depth alone would not show in the comparison.
  const engine::Vec3 at = object.transform().position();
  out += indent + object.name() + (object.activeInHierarchy() ? "" : " off") + " at " + Vector({at.x, at.y}) + "\n";
  // Disabled renderers are listed too and marked off, so a rebuild that leaves one in the wrong
  // state gives a different text.
  for (const engine::Renderer* renderer : object.GetComponents<engine::Renderer>()) {
    const engine::Rect box = renderer->worldBounds();
    out += indent + "  drawn" + (renderer->enabled() ? "" : " off") + " " + std::to_string(renderer->sortingOrder()) +
           " " + Vector({box.x, box.y}) + Vector({box.width, box.height});
    if (const auto* sprite = dynamic_cast<const engine::SpriteRenderer*>(renderer); sprite && sprite->sprite()) {
      out += " " + sprite->sprite()->name() + (sprite->flipX() ? " flipped" : "");
    }
    out += "\n";
  }
  for (const engine::Collider2D* collider : object.GetComponents<engine::Collider2D>()) {
    out += indent + "  collider" + (collider->enabled() ? "" : " off") + (collider->isTrigger() ? " trigger" : "") +
           " " + Vector(collider->offset());
    // The size depends on the collider's shape, so box and circle are tried in turn; a collider of
    // another shape is described by its offset alone.
    if (const auto* box = dynamic_cast<const engine::BoxCollider2D*>(collider)) out += " box " + Vector(box->size());
    if (const auto* circle = dynamic_cast<const engine::CircleCollider2D*>(collider)) {
      out += " circle " + Number(circle->radius());
    }
    out += "\n";
  }
  // Children are visited in their order under the parent and indented two more spaces, so a
  // changed sibling order or a different parent also changes the text.
  for (const engine::Transform* child : object.transform().children()) Describe(child->gameObject(), indent + "  ", out);
}

// Items are written in the order in which the builder returns them, so a partial rebuild must
// match the full one in order as well as in content.
std::string Describe(const LevelBuilder& builder) {
  std::string out;
  for (const game::LevelItem* item : builder.Items()) {
    out += std::to_string(static_cast<int>(item->Type())) + " run " + std::to_string(item->PosX()) + "," +
           std::to_string(item->PosY()) + " " + std::to_string(item->Width()) + "x" + std::to_string(item->Height());
    if (const game::LevelItemChild* child = item->Child()) {
      out += " child " + std::to_string(child->PosX()) + "," + std::to_string(child->PosY());
    }
    out += "\n";
    Describe(item->gameObject(), "  ", out);
  }
  return out;
}

// The level function fills a fresh grid of width by height; the edits then run one after another
// on that grid, each seeing what the earlier ones left.
struct Case {
  const char* name;
  int width;
  int height;
  Edit level;
  std::vector<Edit> edits;
};

// The values are captured by copy because the returned function runs after this call has ended.
Edit Set(int x, int y, ItemType type) {
  return [=](VrelAtlas& grid) { grid.SetAtlasItem(x, y, type); };
}
Edit Fill(int x, int y, int w, int h, ItemType type) {
  return [=](VrelAtlas& grid) { grid.FillAtlasRect(x, y, w, h, type); };
}
Edit Link(int x, int y, int toX, int toY) {
  return [=](VrelAtlas& grid) { grid.SetLinkedAtlasPosition(x, y, game::AtlasPosition{toX, toY}); };
}

// Ground of several heights with a gap, blocks, pipes, saws on the ground,
// a spring linked ahead and pickups above.
void Landscape(VrelAtlas& grid) {
  // With 40 columns the gaps fall at 4, 13, 22 and 31, and the height is 2 or 3 in bands of five
  // columns. Columns 15 to 19 are therefore three high, while the band from 20 is cut by the gap
  // at 22 into 20 to 21 and 23 to 24. The edits and column ranges in the tests depend on these
  // boundaries.
  for (int x = 0; x < grid.Width(); ++x) {
    if (x % 9 == 4) continue;
    grid.FillAtlasRect(x, 0, 1, 2 + (x / 5) % 2, ItemType::Ground);
  }
  grid.FillAtlasRect(6, 6, 5, 2, ItemType::GroundWithTopSpikes);
  grid.FillAtlasRect(14, 5, 4, 1, ItemType::Pipe);
  // This pipe stands on the run in columns 14 to 17, so the cases also cover a neighbour above,
  // not only beside.
  grid.SetAtlasItem(16, 6, ItemType::Pipe);
  grid.SetAtlasItem(21, 3, ItemType::CircuralSaw);
  grid.SetAtlasItem(25, 4, ItemType::PlatformThrowUp);
  grid.SetLinkedAtlasPosition(25, 4, game::AtlasPosition{29, 7});
  grid.FillAtlasRect(30, 9, 3, 1, ItemType::Platform);
  grid.FillAtlasRect(2, 10, 6, 3, ItemType::Jelly);
  // The row is 13 in odd columns and 12 in even ones: (1, 13), (4, 12), (7, 13) and so on. The
  // coin at (4, 12) lies within the jelly's rows 10 to 12, so it has to be set after the jelly is
  // filled.
  for (int x = 1; x < grid.Width(); x += 3) grid.SetAtlasItem(x, 12 + x % 2, ItemType::PickupCoin);
}

// The editor's fill of the sky, then its undo bringing the cells back.
std::vector<Edit> FillAndUndo() {
  // Both functions, and copies of them, share this one grid. The fill must run first, because
  // until then the undo would restore a default grid.
  auto before = std::make_shared<VrelAtlas>();
  return {[before](VrelAtlas& grid) {
            *before = grid.Clone();
            grid.FillAtlas(20, 14, ItemType::Ground);
          },
          [before](VrelAtlas& grid) { grid.Set(*before); }};
}

class LevelRebuildTest : public testing::Test {
 protected:
  // Members are constructed in the order they are declared, so the engine has to come before the
  // objects created in the initialisers below.
  testing_support::TestEngine t;
  game::GameStateController* state =
      engine::GameObject::Create("GameStateController")->AddComponent<game::GameStateController>();
  engine::GameObject* root = engine::GameObject::Create("Level");
  game::ItemCatalogue catalogue;
  LevelBuilder builder;

  LevelRebuildTest() {
    state->SetSceneMode(game::SceneMode::Edit);
    // The templates are registered before the catalogue, whose entries name them by path.
    game::RegisterItemTemplates();
    catalogue.Register(game::LevelItemCatalogue());
  }
  void Build(VrelAtlas& grid, LevelBuilder::Scope scope) {
    builder.Rebuild(grid, root->transform(), catalogue, {}, scope);
    t.Step();  // the dropped items are freed
  }
};

TEST_F(LevelRebuildTest, RebuildingTheChangedColumnsLeavesTheLevelARebuildOfAllColumnsWould) {
  const std::vector<Case> cases = {

        Case{"GroundSplitAndJoinedAgain", 40, 16, Landscape,
             {Set(2, 1, ItemType::Null), Set(2, 1, ItemType::Ground), Set(1, 2, ItemType::Ground)}},
        Case{"AGapFilledJoinsTwoRectangles", 40, 16, Landscape,
             {Fill(4, 0, 1, 2, ItemType::Ground), Set(13, 0, ItemType::Null)}},
        Case{"TheGridsEdges", 40, 16, Landscape,
             {Set(0, 0, ItemType::Null), Set(39, 1, ItemType::Pipe), Set(39, 15, ItemType::PickupCoin),
              Set(0, 15, ItemType::Spike), Fill(38, 0, 2, 3, ItemType::Jelly)}},
        Case{"ARectanglesEndAndStartColumns", 40, 16, Landscape,
             {Set(6, 7, ItemType::Null), Set(10, 6, ItemType::Null), Set(11, 6, ItemType::GroundWithTopSpikes),
              Fill(7, 6, 1, 2, ItemType::Jelly)}},
        Case{"PipesBesideChangedPipes", 40, 16, Landscape,
             {Set(18, 5, ItemType::Pipe), Set(16, 6, ItemType::Null), Set(13, 5, ItemType::Pipe),
              Set(15, 4, ItemType::Pipe)}},
        Case{"TheGroundUnderASaw", 40, 16, Landscape, {Set(21, 2, ItemType::Null), Set(21, 4, ItemType::Ground)}},
        Case{"ACodeReplacedAtItsAnchor", 40, 16, Landscape,
             {Set(1, 13, ItemType::Ground), Set(30, 9, ItemType::PickupCoin), Set(21, 3, ItemType::Spike)}},
        Case{"LinksMovedDroppedAndAdded", 40, 16, Landscape,
             {Link(25, 4, 33, 11), Set(25, 4, ItemType::Null), Set(25, 4, ItemType::PlatformThrowUp),
              Set(36, 4, ItemType::PlatformThrowUp), Link(36, 4, 38, 14)}},
        Case{"ALargeFillAndItsUndo", 40, 16, Landscape, FillAndUndo()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VrelAtlas grid(c.width, c.height);
    c.level(grid);
    Build(grid, LevelBuilder::Scope::Everything);
    for (const Edit& edit : c.edits) {
      edit(grid);
      // Rebuilding after each edit makes every partial rebuild start from the result of the one
      // before, so an early mistake can carry through to the comparison at the end.
      Build(grid, LevelBuilder::Scope::Changes);
    }
    // The text and both counts are taken now, because the full rebuild below works on the same
    // builder and replaces what it holds.
    const std::string partial = Describe(builder);
    const std::size_t count = builder.Count();
    const std::size_t coins = builder.CountOf(ItemType::PickupCoin);
    Build(grid, LevelBuilder::Scope::Everything);
    EXPECT_EQ(partial, Describe(builder));
    EXPECT_EQ(count, builder.Count());
    EXPECT_EQ(coins, builder.CountOf(ItemType::PickupCoin));
    EXPECT_EQ(count, root->transform().children().size()) << "nothing dropped is left behind";
    // The next case starts from nothing.
    VrelAtlas empty(1, 1);
    // The builder and the root outlive the loop body, so without this the next case would begin
    // with the items of the last one.
    Build(empty, LevelBuilder::Scope::Everything);
  }
}

struct Window {
  const char* name;
  Edit edit;
  std::pair<int, int> columns;
};

// Take the coin at column 20: its neighbours are 19 and 21, and column 19 belongs to the ground
// rectangle that starts at 15, which gives 15 to 21. The link at column 25 widens to 24 and 26,
// whose ground runs from 23 to 24 and from 25 to 29, which gives 23 to 29. Without a change the
// range is empty, written as 0 to -1.
TEST_F(LevelRebuildTest, AnEditGoesThroughItsNeighboursAndTheRectanglesAcrossThem) {
  const std::vector<Window> windows = {
      {"a coin in the sky: the ground rectangle under its left neighbour", Set(20, 14, ItemType::PickupCoin), {15, 21}},
      {"the last column: the rectangle ending there", Set(39, 15, ItemType::PickupCoin), {35, 39}},
      {"a moved link: its anchor's column", Link(25, 4, 27, 9), {23, 29}},
      {"nothing", [](VrelAtlas&) {}, {0, -1}},
  };
  VrelAtlas grid(40, 16);
  Landscape(grid);
  // This full build is the baseline; without it the first partial rebuild would have more than the
  // coin to account for.
  Build(grid, LevelBuilder::Scope::Everything);
  for (const Window& window : windows) {
    // Edits stay in the grid for the later windows, so each expected range covers only what
    // changed since the previous build.
    window.edit(grid);
    Build(grid, LevelBuilder::Scope::Changes);
    EXPECT_EQ(builder.LastColumns(), window.columns) << window.name;
  }
}

}  // namespace
