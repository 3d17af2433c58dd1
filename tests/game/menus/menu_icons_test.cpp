#include <gtest/gtest.h>

#include "engine/render/sprite.h"
#include "game/menus/menu_icons.h"
#include "support/test_engine.h"

namespace {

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
}

}  // namespace
