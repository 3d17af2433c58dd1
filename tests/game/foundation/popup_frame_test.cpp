/*
 * Tests the PopupFrame helpers that build popup windows and their buttons. Window comes in two
 * forms, one with a ribbon shape and a title callback and one with just an optional face colour.
 * RoundButton and WideButton create buttons, and PinAsClose moves such a button to the window's
 * top right corner and attaches the close action. The tests inspect the finished object tree:
 * child order, colours, anchors and which image takes touches.
 */
#include "game/foundation/popup_frame.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/gui_button.h"
#include "support/test_engine.h"

using engine::Color;
using engine::Vec2;
using testing_support::TestEngine;
namespace ui = engine::ui;

namespace {

constexpr game::PopupFrame::RibbonShape kShape{Vec2(600, 100), Vec2(540, 40), 25};

// Lists direct children only, in sibling order. The ribbon test relies on that order to see that
// the title comes last.
std::vector<std::string> ChildNames(ui::RectTransform& rect) {
  std::vector<std::string> names;
  for (engine::Transform* child : rect.transform().children()) names.push_back(child->gameObject().name());
  return names;
}

TEST(PopupFrameTest, AWindowWearsARibbonOnlyWhenItHasATitle) {
  TestEngine t;
  ui::RectTransform* root = &ui::DefaultControls::CreateCanvas("Canvas")->rectTransform();
  // A null title callback means no ribbon, even though a ribbon shape and colour are passed.
  ui::RectTransform* plain = game::PopupFrame::Window(*root, Vec2(900, 500), kShape, Color(1, 0, 0), nullptr);
  EXPECT_EQ(plain->size(), Vec2(900, 500));
  EXPECT_EQ(ChildNames(*plain).size(), 1u) << "the cream panel alone";

  ui::RectTransform* band = nullptr;
  // Window returns only the window, so the callback is also the way to get hold of the ribbon: it
  // receives the ribbon, stores its address and returns the title text.
  ui::RectTransform* titled =
      game::PopupFrame::Window(*root, Vec2(900, 500), kShape, Color(1, 0, 0), [&](ui::RectTransform& ribbon) {
        band = &ribbon;
        return ui::DefaultControls::CreateText(ribbon, "Shop", 40);
      });
  ASSERT_NE(band, nullptr);
  EXPECT_EQ(band->gameObject().name(), "Ribbon");
  EXPECT_EQ(band->transform().parent(), &titled->transform());
  EXPECT_EQ(band->size(), kShape.size);
  // The shadow, the face and the shine under the title, which comes last.
  const std::vector<std::string> names = ChildNames(*band);
  ASSERT_EQ(names.size(), 4u);
  EXPECT_EQ(names.back(), "Title");
  // The title is a text and not an image, so the four children give three images. They come in
  // child order, which puts the face at index 1, after the shadow.
  const std::vector<ui::Image*> pills = band->gameObject().GetComponentsInChildren<ui::Image>(true);
  ASSERT_EQ(pills.size(), 3u);
  EXPECT_EQ(pills[1]->color(), Color(1, 0, 0)) << "the face takes the ribbon's colour";
}

TEST(PopupFrameTest, APlainWindowIsOnePanelInItsFaceColourThatTakesTouches) {
  TestEngine t;
  ui::RectTransform* root = &ui::DefaultControls::CreateCanvas("Canvas")->rectTransform();
  // Without a face colour the window takes the panel colour of the current style.
  const std::vector<std::pair<std::optional<Color>, Color>> cases = {
      {std::nullopt, ui::DefaultControls::Style().panel}, {Color(0, 1, 0), Color(0, 1, 0)}};
  for (const auto& [face, shown] : cases) {
    ui::RectTransform* window = game::PopupFrame::Window(*root, Vec2(700, 400), face);
    EXPECT_EQ(window->gameObject().name(), "Window");
    EXPECT_EQ(window->size(), Vec2(700, 400));
    const std::vector<ui::Image*> panels = window->gameObject().GetComponentsInChildren<ui::Image>(true);
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(panels[0]->color(), shown);
    EXPECT_TRUE(panels[0]->raycastTarget);
    // Anchors from 0 to 1 stretch the panel over the whole window, so it follows the window's
    // size.
    EXPECT_EQ(panels[0]->rectTransform().anchorMin(), Vec2(0));
    EXPECT_EQ(panels[0]->rectTransform().anchorMax(), Vec2(1));
  }
}

TEST(PopupFrameTest, APinnedCloseStandsItsInsetInFromTheTopRightCorner) {
  TestEngine t;
  ui::RectTransform* root = &ui::DefaultControls::CreateCanvas("Canvas")->rectTransform();
  ui::RectTransform* window = game::PopupFrame::Window(*root, Vec2(900, 500));
  // Both offsets are negative because they are measured from the top right corner and lead into
  // the window. Without an argument the inset is 24.
  const std::vector<std::pair<std::optional<float>, Vec2>> cases = {{std::nullopt, Vec2(-24)}, {30.0f, Vec2(-30)}};
  for (const auto& [inset, at] : cases) {
    ui::Button* button = game::PopupFrame::WideButton(*window, "Close", Color(1, 0, 0), Vec2(96));
    // The second branch leaves the argument out so that the default value itself is tested.
    if (inset) {
      game::PopupFrame::PinAsClose(*button, [] {}, *inset);
    } else {
      game::PopupFrame::PinAsClose(*button, [] {});
    }
    auto* rect = ui::RectTransform::Of(button->gameObject());
    EXPECT_EQ(rect->anchorMin(), Vec2(1, 1));
    EXPECT_EQ(rect->anchoredPosition(), at);
  }
}

TEST(PopupFrameTest, ARoundButtonTakesTouchesOnItsFaceAndAPinnedCloseRunsOnEveryClick) {
  TestEngine t;
  ui::RectTransform* root = &ui::DefaultControls::CreateCanvas("Canvas")->rectTransform();
  ui::RectTransform* window = game::PopupFrame::Window(*root, Vec2(900, 500), kShape, Color(1, 0, 0), nullptr);
  // Receives the rect that RoundButton hands to its callback. It must be the button's own rect, so
  // whatever the callback adds becomes part of the button.
  ui::RectTransform* signedOn = nullptr;
  ui::Button* button = game::PopupFrame::RoundButton(*window, "CloseButton", 120, Color(0, 0, 1),
                                                     [&](ui::RectTransform& rt) { signedOn = &rt; });
  int closes = 0;
  // PinAsClose returns the button it was given, so the call can be chained.
  EXPECT_EQ(game::PopupFrame::PinAsClose(*button, [&] { ++closes; }), button);

  auto* rect = ui::RectTransform::Of(button->gameObject());
  EXPECT_EQ(signedOn, rect);
  EXPECT_EQ(rect->size(), Vec2(120));
  EXPECT_EQ(rect->anchorMin(), Vec2(1, 1));
  EXPECT_EQ(rect->anchorMax(), Vec2(1, 1));
  EXPECT_NE(button->gameObject().GetComponent<game::GuiButton>(), nullptr);
  // Exactly one image may take touches. It must also be the button's target graphic and carry the
  // requested colour, which identifies it as the face.
  std::vector<ui::Image*> touchable;
  for (ui::Image* image : button->gameObject().GetComponentsInChildren<ui::Image>(true)) {
    if (image->raycastTarget) touchable.push_back(image);
  }
  ASSERT_EQ(touchable.size(), 1u);
  // The cast brings both sides to the same pointer type, ui::Graphic, before they are compared.
  EXPECT_EQ(button->targetGraphic.Get(), static_cast<ui::Graphic*>(touchable.front()));
  EXPECT_EQ(touchable.front()->color(), Color(0, 0, 1));

  t.Step();
  button->Press();
  button->Press();
  // Two presses close twice: the action stays attached after its first run.
  EXPECT_EQ(closes, 2);
}

}  // namespace
