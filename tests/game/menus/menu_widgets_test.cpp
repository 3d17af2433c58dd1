/*
 * Two counters from MenuArt and one pill from MenuWidgets are built under the same canvas root,
 * and a single loop puts the same expectations to the Text that each call hands back. Just the
 * expected colour differs, so it travels in the case table with a name for the failure message.
 */
#include "game/menus/menu_widgets.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/palette.h"
#include "game/menus/menu_art.h"
#include "support/test_engine.h"

namespace {

namespace ui = engine::ui;
using testing_support::TestEngine;

// The hubs' counters and the shop's pills show their numbers alike: bold,
// one line, shrinking from 46 to 24 points, on the counter itself.
TEST(MenuCounterTest, EveryCounterShowsItsNumberTheSameWay) {
  TestEngine t;
  ui::RectTransform* root = &ui::DefaultControls::CreateCanvas("Canvas")->rectTransform();
  struct Case {
    const char* what;
    ui::Text* value;
    engine::Color color;
  };
  const Case cases[] = {
      {"hub coins", game::MenuArt::Counter(*root, "CoinCounter", game::MenuArt::Emblem::Coin, 320), game::Palette::text},
      {"hub stars", game::MenuArt::Counter(*root, "StarCounter", game::MenuArt::Emblem::Star, 240), game::Palette::text},
      {"shop pill", game::MenuWidgets::CounterPill(*root, "Coins", game::MenuIcons::Icon::Coin, 300).value,
       ui::DefaultControls::Style().text}};
  for (const auto& [what, value, color] : cases) {
    SCOPED_TRACE(what);
    // A missing text ends the whole test here, because the lines below dereference it.
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->gameObject().name(), "Value");
    EXPECT_EQ(value->text(), "0");
    EXPECT_TRUE(value->bold);
    EXPECT_FALSE(value->wrap);
    EXPECT_TRUE(value->resizeTextForBestFit);
    EXPECT_EQ(value->resizeTextMinSize, 24);
    EXPECT_EQ(value->resizeTextMaxSize, 46);
    EXPECT_EQ(value->color(), color);
    // The grandparent of the text must be the canvas root, so one object, the counter, lies
    // between them; an extra wrapper around the number would fail.
    EXPECT_EQ(value->transform().parent()->parent(), &root->transform()) << "on the counter itself";
  }
}

}  // namespace
