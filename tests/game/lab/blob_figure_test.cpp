#include "game/lab/ui_character_controller.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "game/lab/lab_fixture.h"

namespace {

using game::UICharacterController;

// Every shipped recipe names a figure template at start-up, and the figure
// its loader copies is the animated blob of that very recipe.
TEST(BlobFigureTest, EveryShippedRecipeLoadsItsOwnFigure) {
  lab_testing::LabSession lab;
  auto* parent = engine::ui::RectTransform::Create("Stand");
  ASSERT_FALSE(lab.config->mRepices.empty());
  for (const game::Recipe& recipe : lab.config->mRepices) {
    SCOPED_TRACE(recipe.Name);
    ASSERT_TRUE(engine::Resources::HasTemplate(recipe._UICharacter));
    engine::GameObject* figure = recipe.UICharacter(&parent->transform());
    ASSERT_NE(figure, nullptr);
    EXPECT_NE(figure->GetComponent<UICharacterController>(), nullptr);
    EXPECT_EQ(figure->name(), "UICharacter " + recipe.Name);
    EXPECT_EQ(figure->transform().parent(), &parent->transform());
  }
}

// The screens' one road to a figure: the template's copy, scaled to the
// size asked; a recipe naming no figure is still drawn, from its liquids.
TEST(BlobFigureTest, CreateCopiesTheTemplateAtTheAskedSize) {
  lab_testing::LabSession lab;
  auto* parent = engine::ui::RectTransform::Create("Stand");
  game::Recipe unnamed = lab.RecipeAt(1);
  unnamed._UICharacter = "UICharacters/Nobody";
  struct Case {
    const game::Recipe* recipe;
    float size;
  };
  for (const Case& c : {Case{&lab.RecipeAt(0), 130}, Case{&lab.RecipeAt(2), 260}, Case{&unnamed, 200}}) {
    SCOPED_TRACE(c.recipe->_UICharacter);
    UICharacterController* blob = UICharacterController::Create(*c.recipe, 0, *parent, c.size);
    ASSERT_NE(blob, nullptr);
    EXPECT_EQ(blob->transform().parent(), &parent->transform());
    EXPECT_FLOAT_EQ(blob->transform().localScale().x, c.size / UICharacterController::kTemplateSize);
    EXPECT_EQ(blob->currentState, UICharacterController::UICharacterStates::Idle);
  }
}

}  // namespace
