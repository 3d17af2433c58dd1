/*
 * Follows a player through the lab's panels: the random blob made on entry, a blob mixed in the
 * machine, the back key, the counters and the recipe book. Tests open panels through the session,
 * reach the lab through LaborPanel and CreatorMachine Instance(), and let game time pass before
 * they read glasses and stocks. The container has to be opened before a random blob is asked for,
 * because the blob goes into the glass selected there. The key kRandomBlob in the values passed to
 * the lab starts the draw.
 */
#include "game/lab/labor_panel.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/input/input.h"
#include "engine/ui/text.h"
#include "game/lab/blob_holder.h"
#include "game/lab/blob_holder_manager.h"
#include "game/lab/container_panel.h"
#include "game/lab/creator_machine.h"
#include "game/lab/lab_fixture.h"
#include "game/lab/recipes.h"

namespace {

using game::CreatorMachine;
using game::LaborPanel;
using game::ScreenIds;

class LabScreensTest : public ::testing::Test {
 protected:
  lab_testing::LabSession lab;

  LabScreensTest() {
    lab.RecordPanel(ScreenIds::kMainMenuPanel);
    lab.RecordPanel(ScreenIds::kLevelSelectorPanel);
  }
  // The level selector's offer: its first empty glass selected, then the lab.
  void OfferRandomBlob(game::ValueTable messages) {
    lab.OpenPanel(ScreenIds::kLaborContainer);
    game::BlobHolderManager::Current()->BlobHolders().at(1)->SetSelectedGlass();
    lab.OpenPanel(ScreenIds::kLaborPanel, std::move(messages));
  }
};

TEST_F(LabScreensTest, TheRandomBlobIsATrialOfAnyRecipeButTheFirstWhateverTheKeysValue) {
  std::set<int> recipes;
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE(round);
    // The glass is emptied for each round, as the trial made in the round before would still fill
    // it; recipeId -1 marks it empty.
    lab.Glass(1) = game::BlobStruct(1);
    lab.Glass(1).recipeId = -1;
    // The key alone asks for the blob: its value is false here and true in the next test, and a
    // blob is made both times.
    OfferRandomBlob(game::ValueTable{{LaborPanel::kRandomBlob, false}});
    LaborPanel* panel = LaborPanel::Instance();
    EXPECT_TRUE(panel->background->activeSelf()) << "the cover stays while the blob is made";
    // Pages count from 1 and recipes from 0, so page 2 is recipe 1 and page 10 is recipe 9. Page
    // 1, the first recipe, is left out of the draw.
    EXPECT_GE(panel->randomPage, 2);
    EXPECT_LE(panel->randomPage, 10);
    EXPECT_EQ(panel->creatorMachine->recipeBook->currentPaper(), panel->randomPage);
    lab.t.StepSeconds(5, 1.0 / 20);
    EXPECT_FALSE(panel->background->activeSelf());
    EXPECT_EQ(lab.Glass(1).recipeId, panel->randomPage - 1);
    EXPECT_TRUE(lab.Glass(1).trialBlob);
    EXPECT_EQ(lab.Glass(1).energy, 1);
    recipes.insert(lab.Glass(1).recipeId);
  }
  EXPECT_EQ(recipes.count(0), 0u);
  EXPECT_EQ(lab_testing::EventsWith("try random blob ").size(), 6u);
}

TEST_F(LabScreensTest, WithFewRecipesTheRandomBlobStillHasARecipe) {
  struct Case {
    std::size_t recipes;
    int made;
  };
  // With two recipes only recipe 1 can be drawn; with one there is nothing but recipe 0, which is
  // then allowed after all.
  for (Case c : {Case{2, 1}, Case{1, 0}}) {
    SCOPED_TRACE(c.recipes);
    lab.config->mRepices.resize(c.recipes);
    lab.Glass(1) = game::BlobStruct(1);
    lab.Glass(1).recipeId = -1;
    lab.manager->OpenPanel(ScreenIds::kMainMenuPanel);
    lab.Settle();
    // A new book for the shorter list.
    if (CreatorMachine* machine = CreatorMachine::Instance()) machine->recipeBook->InitBook();
    OfferRandomBlob(game::ValueTable{{LaborPanel::kRandomBlob, true}});
    lab.t.StepSeconds(5, 1.0 / 20);
    EXPECT_EQ(lab.Glass(1).recipeId, c.made);
  }
}

TEST_F(LabScreensTest, OpeningTheLabStartsFromAnEmptyMixerAndItsBackKeyWaitsForTheCreation) {
  // The text lists the units of the five liquids in order: 5 of liquid 1 and 15 of liquid 2, which
  // stocks of 20 can cover.
  lab.RecipeAt(0).resourcesCount = "5,15,0,0,0,";
  for (int id = 1; id <= 5; ++id) lab.data().SetLiquidAmount(id, 20);
  lab.Glass(0) = game::BlobStruct(0);
  lab.Glass(0).recipeId = -1;
  lab.OpenPanel(ScreenIds::kLaborContainer);
  lab.OpenPanel(ScreenIds::kLaborPanel);
  CreatorMachine* machine = CreatorMachine::Instance();
  machine->OneTapCreateBlob();
  lab.t.StepSeconds(1.5);
  // Without a creation under way the back key below would prove nothing.
  ASSERT_TRUE(machine->generating);
  lab.t.PressKey(engine::KeyCode::Escape);
  lab.Settle();
  EXPECT_EQ(lab.manager->CurrentPanel(), ScreenIds::kLaborPanel) << "not while a blob is being made";
  // With these 4 s at least 5.5 s have passed since the tap; the blob is done and the key works
  // again.
  lab.t.StepSeconds(4, 1.0 / 20);
  lab.t.PressKey(engine::KeyCode::Escape);
  lab.Settle();
  EXPECT_EQ(lab.manager->CurrentPanel(), ScreenIds::kLaborContainer) << "back where the lab was opened from";
  EXPECT_EQ(game::BlobHolderManager::Current()->BlobHolders().at(0)->State(), game::HolderState::Used)
      << "the new blob stands in its glass";
  // Units left in the mixer go back to their stocks on the next opening.
  lab.OpenPanel(ScreenIds::kLaborPanel);
  lab.data().SetLiquidAmount(1, 10);
  lab.data().SetLiquidAmount(4, 10);
  // Index 0 stands for liquid 1, so the mixer holds 2 units of liquid 1 and 3 of liquid 4. Both
  // stocks are at 10 and must read 12 and 13 after the next opening.
  machine->colorCounters = {2, 0, 0, 3, 0};
  const float green = lab.data().Liquid(1), red = lab.data().Liquid(4);
  lab.manager->OpenPanel(ScreenIds::kLaborContainer);
  lab.Settle();
  lab.OpenPanel(ScreenIds::kLaborPanel);
  EXPECT_EQ(machine->MixText(), "0,0,0,0,0,");
  EXPECT_FLOAT_EQ(lab.data().Liquid(1), green + 2);
  EXPECT_FLOAT_EQ(lab.data().Liquid(4), red + 3);
}

TEST_F(LabScreensTest, TheContainerShowsTheCountersAndGoesBackToTheMenu) {
  lab.OpenPanel(ScreenIds::kLaborContainer);
  auto* container = lab.ScreenOf<game::ContainerPanel>(ScreenIds::kLaborContainer);
  ASSERT_NE(container, nullptr);
  EXPECT_EQ(container->coins->text(), "0");
  lab.profile->AddCoin(250);
  lab.profile->AddRevieTokken(3);
  // No frame is stepped after the coins are added, so the counter has to follow the change at
  // once.
  EXPECT_EQ(container->coins->text(), "250");
  EXPECT_EQ(container->tokens->text(), "3");
  EXPECT_EQ(lab_testing::EventsWith("trelm_blobContainerAction").size(), 1u);
  container->Back();
  lab.Settle();
  EXPECT_EQ(lab.manager->CurrentPanel(), ScreenIds::kMainMenuPanel) << "no panel before it: the menu";
  // Now the menu was open before the container, so Back() reaches the same screen by the other
  // way, as the previous panel.
  lab.OpenPanel(ScreenIds::kLaborContainer);
  container->Back();
  lab.Settle();
  EXPECT_EQ(lab.manager->CurrentPanel(), ScreenIds::kMainMenuPanel) << "the previous panel";
}

TEST_F(LabScreensTest, TheLabShowsCoinsAndDnaAndTheBooksNamesFollowTheLanguage) {
  lab.OpenPanel(ScreenIds::kLaborPanel);
  LaborPanel* panel = LaborPanel::Instance();
  EXPECT_EQ(panel->DNA->text(), "10");
  lab.profile->AddDNA(5);
  EXPECT_EQ(panel->DNA->text(), "15");
  game::Recipes* book = panel->creatorMachine->recipeBook.Get();
  book->SetCurrentPaper(3);
  // Paper 3 belongs to recipe 2, since papers count from 1 and recipes from 0.
  auto* left = book->RightPageOfPaper(3)->leftPage.Get();
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(left->recipeIndex, 2);
  ASSERT_TRUE(game::LocalizationManager::Instance()->SetLanguage(game::SystemLanguage::ChineseSimplified));
  // The lab is left and opened again before the name is read. The pointer to the page is kept
  // across this, so the book's pages have to survive the change of panels.
  lab.manager->OpenPanel(ScreenIds::kMainMenuPanel);
  lab.Settle();
  lab.OpenPanel(ScreenIds::kLaborPanel);
  EXPECT_EQ(left->blobName->text(), "熔岩") << "each left page has its own recipe's name";
}

}  // namespace
