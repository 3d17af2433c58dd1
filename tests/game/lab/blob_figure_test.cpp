#include "game/lab/ui_character_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/render/trail_renderer.h"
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

// Every shipped recipe names a trail template too: a streak that starts in
// its own jelly colour, so two recipes never leave the same trail.
TEST(BlobFigureTest, EveryShippedRecipeLoadsATrailInItsOwnColours) {
  lab_testing::LabSession lab;
  auto* parent = engine::GameObject::Create("Runner");
  std::vector<engine::Color> starts;
  for (std::size_t i = 0; i < lab.config->mRepices.size(); ++i) {
    const game::Recipe& recipe = lab.config->mRepices[i];
    SCOPED_TRACE(recipe.Name);
    ASSERT_TRUE(engine::Resources::HasTemplate(recipe._trailObject));
    engine::GameObject* trail = recipe.trailObject(&parent->transform());
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(trail->transform().parent(), &parent->transform());
    auto* strip = trail->GetComponent<engine::TrailRenderer>();
    ASSERT_NE(strip, nullptr);
    const engine::Color start = strip->colorGradient().Evaluate(0);
    const engine::Color body = game::BlobLook::Of(recipe, static_cast<int>(i)).body;
    EXPECT_FLOAT_EQ(start.r, body.r);
    EXPECT_FLOAT_EQ(start.g, body.g);
    EXPECT_FLOAT_EQ(start.b, body.b);
    EXPECT_FLOAT_EQ(strip->colorGradient().Evaluate(1).a, 0) << "it fades out";
    for (const engine::Color& other : starts) EXPECT_FALSE(other == start) << "two recipes share a trail";
    starts.push_back(start);
  }
}

}  // namespace
