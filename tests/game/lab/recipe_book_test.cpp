/*
 * Exercises the lab's recipe book inside a lab session: the pages built from the configured
 * recipes, the flip hint, and the two ways to get a recipe, with DNA in the tutorial and through
 * the shop after it. The tests open the lab panel, take the book from its creator machine, and
 * mostly pick a page by paper number, then compare it with the player's data and the stored
 * preferences. Recipe resources and the tutorial state are set before the book is opened, while
 * DNA and snippet counts change afterwards.
 */
#include "game/lab/recipes.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/text.h"
#include "game/lab/creator_machine.h"
#include "game/lab/lab_fixture.h"
#include "game/lab/labor_panel.h"
#include "game/player/protected_player_prefs.h"

namespace {

using game::Recipes;
using game::ScreenIds;

class RecipeBookTest : public ::testing::Test {
 protected:
  lab_testing::LabSession lab;

  // Set up before any panel opens, so that the shop test can read back the message the popup got.
  RecipeBookTest() { lab.RecordPopup(ScreenIds::kShopPopup); }
  // The book is reached through the panel's instance, so the panel has to be open first.
  Recipes* OpenBook() {
    lab.OpenPanel(ScreenIds::kLaborPanel);
    return game::LaborPanel::Instance()->creatorMachine->recipeBook.Get();
  }
};

TEST_F(RecipeBookTest, EachRecipeHasItsSpreadAndTheBookOneMorePaperThanRecipes) {
  lab.RecipeAt(3).resourcesCount = "0,5,0,15,0,";
  Recipes* book = OpenBook();
  const int recipes = static_cast<int>(lab.config->mRepices.size());
  ASSERT_EQ(book->paperCount(), recipes + 1);
  // Paper 0 is the cover, so paper k shows recipe k - 1, while the number printed on its left page
  // counts from 1.
  for (int k = 1; k <= recipes; ++k) {
    game::PageRight* right = book->RightPageOfPaper(k);
    ASSERT_NE(right, nullptr) << k;
    EXPECT_EQ(right->recipeID, k - 1);
    ASSERT_TRUE(right->leftPage);
    EXPECT_EQ(right->leftPage->recipeIndex, k - 1) << "both pages of a spread show one recipe";
    EXPECT_EQ(right->leftPage->blobIndex->text(), "- " + std::to_string(k) + " -");
    EXPECT_EQ(right->leftPage->energy->text(), std::to_string(lab.RecipeAt(k - 1).Energy));
    EXPECT_EQ(right->Price->text(), std::to_string(lab.RecipeAt(k - 1).maxRecipeSnippet));
  }
  game::PageRight* fourth = book->RightPageOfPaper(4);
  // The five amounts are joined without separators, so 0, 5, 0, 15, 0 reads "050150".
  EXPECT_EQ(fourth->Vial1->text() + fourth->Vial2->text() + fourth->Black->text() + fourth->Vial4->text() +
                fourth->Vial5->text(),
            "050150");
  EXPECT_EQ(book->RightPageOfPaper(0), nullptr) << "the cover";
  EXPECT_EQ(book->RightPageOfPaper(recipes + 1), nullptr) << "past the last recipe";
}

TEST_F(RecipeBookTest, TheFlipHintGoesOnTheThirdTurnAndStaysGone) {
  Recipes* book = OpenBook();
  ASSERT_TRUE(book->flipTutorial->activeSelf());
  // Starting on paper 1, three turns end on paper 4.
  book->SetCurrentPaper(1);
  for (int turn = 1; turn <= 3; ++turn) {
    book->FlipNext();
    lab.Settle();
    EXPECT_EQ(book->flipTutorial->activeSelf(), turn < 3) << turn;
  }
  EXPECT_EQ(book->currentPaper(), 4);
  EXPECT_EQ(game::ProtectedPlayerPrefs::GetInt(Recipes::kFlipsKey, 0), 3);
  // A book built later hides it from the start.
  engine::ui::RectTransform* spot = engine::ui::RectTransform::Create("Spot", engine::ui::RectTransform::Of(*engine::GameObject::FindWithTag("MainCanvas")));
  // The number of flips is kept in the preferences, not in the book, so a second book already
  // finds the 3.
  Recipes* later = Recipes::Build(*spot, engine::Vec2(800, 500));
  lab.t.Step();
  EXPECT_FALSE(later->flipTutorial->activeSelf());
}

TEST_F(RecipeBookTest, InTheTutorialTheUnlockSpendsDnaOnlyWhenThereIsEnough) {
  lab.profile->tutorialState = game::TutorailStates::laborCreator;
  Recipes* book = OpenBook();
  game::PageRight* page = book->RightPageOfPaper(3);
  game::Recipe& recipe = lab.RecipeAt(2);
  ASSERT_FALSE(recipe.Owned());
  int unlocked = 0;
  page->pageUnlocked = [&unlocked] { ++unlocked; };
  // One DNA short: the press must leave the recipe, the balance and the callback count as they
  // were.
  lab.data().SetRecipeSnippet(recipe.maxRecipeSnippet - 1);
  page->Unlock();
  EXPECT_FALSE(recipe.Owned());
  EXPECT_EQ(unlocked, 0);
  EXPECT_EQ(lab.data().recipeSnippet(), recipe.maxRecipeSnippet - 1);
  EXPECT_TRUE(page->unlockedPage->activeSelf()) << "still the page with the unlock button";
  lab.data().SetRecipeSnippet(recipe.maxRecipeSnippet);
  page->Unlock();
  EXPECT_TRUE(recipe.Owned());
  EXPECT_EQ(unlocked, 1);
  EXPECT_EQ(lab.data().recipeSnippet(), 0);
  EXPECT_EQ(game::ProtectedPlayerPrefs::GetInt(recipe.Name + "_snippets", 0), recipe.maxRecipeSnippet);
  // Mind the names: lockedPage shows once the recipe is owned, and unlockedPage is the one with
  // the unlock button.
  EXPECT_TRUE(page->lockedPage->activeSelf());
  EXPECT_FALSE(page->unlockedPage->activeSelf());
}

TEST_F(RecipeBookTest, AfterTheTutorialTheShopSellsTheRecipeAndTheButtonSpendsNothing) {
  Recipes* book = OpenBook();
  game::PageRight* page = book->RightPageOfPaper(3);
  lab.data().SetRecipeSnippet(500);
  page->Unlock();
  lab.Settle();
  EXPECT_EQ(lab.data().recipeSnippet(), 500);
  EXPECT_FALSE(lab.RecipeAt(2).Owned());
  game::GuiMessages shop = lab.LastOpened(ScreenIds::kShopPopup);
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->Get<int>("type"), 8);
  // The message carries the recipe's index, 2, not the paper number 3.
  EXPECT_EQ(shop->Get<int>("info"), 2);
  EXPECT_EQ(shop->Get<int>("price"), lab.RecipeAt(2).maxRecipeSnippet);
}

TEST_F(RecipeBookTest, ASnippetAddedShowsAtOnceAndAFullSetOwnsTheRecipe) {
  Recipes* book = OpenBook();
  game::PageRight* page = book->RightPageOfPaper(2);
  game::Recipe& recipe = lab.RecipeAt(1);
  // One snippet short of the set, so the piece added next completes it.
  recipe.SetActualRecipeFramgnet(recipe.maxRecipeSnippet - 1);
  page->AddPieces();
  EXPECT_TRUE(recipe.Owned());
  EXPECT_TRUE(page->lockedPage->activeSelf());
  EXPECT_EQ(game::ProtectedPlayerPrefs::GetInt(recipe.Name + "_snippets", 0), recipe.maxRecipeSnippet);
}

}  // namespace
