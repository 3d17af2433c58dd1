/*
 * Checks that the menu's icon makers hand out the same sprite each time they are asked, and that
 * the shapes behind the pictures cover the right points. A shape is a function of a point whose
 * result is negative inside and positive outside, and it is tried on a square from 0 to 100.
 */
#include <gtest/gtest.h>

#include "engine/render/sprite.h"
#include "game/menus/menu_icons.h"
#include "game/menus/menu_pictograms.h"
#include "game/menus/menu_shapes.h"
#include "support/test_engine.h"

namespace {

namespace shapes = game::menu_shapes;
using engine::Vec2;

TEST(MenuIconsTest, EveryIconIsMadeOnceAndKept) {
  testing_support::TestEngine t;
  using Icon = game::MenuIcons::Icon;
  for (Icon icon : {Icon::Coin, Icon::Token, Icon::Dna, Icon::Video, Icon::Lock, Icon::Recipe, Icon::Gift, Icon::Star,
                    Icon::Music, Icon::Sound, Icon::Language, Icon::Cloud, Icon::Reset, Icon::Shield, Icon::Close,
                    Icon::Back}) {
    auto sprite = game::MenuIcons::Get(icon);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(game::MenuIcons::Get(icon), sprite);
  }
  // Relies on the values running from 0 without gaps and on Dna being the last one; an icon added
  // after Dna would not be tried here.
  for (int i = 0; i <= static_cast<int>(game::MenuIcon::Dna); ++i) {
    auto icon = static_cast<game::MenuIcon>(i);
    auto sprite = game::MenuPictograms::Get(icon);
    ASSERT_NE(sprite, nullptr) << i;
    EXPECT_EQ(game::MenuPictograms::Get(icon), sprite) << i;
    // Compares each pictogram with the next, and the last with the first, so neighbours sharing
    // one sprite are noticed.
    EXPECT_NE(sprite, game::MenuPictograms::Get(static_cast<game::MenuIcon>((i + 1) % (static_cast<int>(game::MenuIcon::Dna) + 1))));
  }
}

// The shapes both icon makers draw: inside where the picture is, outside at
// the square's corners, whatever they are combined from.
TEST(MenuShapesTest, TheSharedSymbolsLieInsideTheirSquare) {
  struct Case {
    const char* name;
    shapes::Shape shape;
    // A point the picture must cover. "video" has its play sign cut out, so the point lies beside
    // it at x = 22. "melt" joins circles that end at x = 40 and x = 60, so (50, 50) is inside only
    // through the blend. "turned" takes a box from (50, 80) to (80, 50); the opposite turn would
    // put it at (20, 50).
    Vec2 inside;
  } cases[] = {{"cloud", shapes::CloudSymbol(), {56, 50}},
               {"close", shapes::CloseSymbol(), {50, 50}},
               {"back", shapes::BackSymbol(), {50, 50}},
               {"reset", shapes::ResetSymbol(), {22, 48}},
               {"heart", shapes::HeartSymbol({50, 50}, 20), {50, 50}},
               {"star", shapes::StarSymbol({50, 50}, 40), {50, 50}},
               {"video", shapes::Subtract(shapes::VideoScreen(), shapes::VideoPlay()), {22, 50}},
               {"lock", shapes::Union({shapes::LockShackle(), shapes::LockBody()}), {30, 30}},
               {"gift", shapes::Union({shapes::GiftBody(), shapes::GiftLid(), shapes::GiftBow()}), {30, 30}},
               {"dna", shapes::Union({shapes::DnaBack(), shapes::DnaFront()}), {50, 12}},
               {"drop", shapes::DropShape(), {50, 42}},
               {"melt", shapes::Melt(shapes::Circle({30, 50}, 10), shapes::Circle({70, 50}, 10), 50), {50, 50}},
               {"turned", shapes::Rotated(shapes::Box({50, 80}, {5, 10}, 0), {50, 50}, 3.14159265f / 2), {80, 50}}};
  for (const Case& c : cases) {
    EXPECT_LT(c.shape(c.inside), 0) << c.name;
    for (Vec2 corner : {Vec2(0, 0), Vec2(100, 0), Vec2(0, 100), Vec2(100, 100)}) {
      EXPECT_GT(c.shape(corner), 0) << c.name << " at " << corner.x << "," << corner.y;
    }
  }
}

}  // namespace
