#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/scroll_rect.h"
#include "game/lab/blob_holder.h"
#include "game/lab/blob_holder_manager.h"
#include "game/lab/creator_machine.h"
#include "game/lab/feeder_machine.h"
#include "game/lab/lab_fixture.h"
#include "game/lab/recipes.h"
#include "game/screens/tutorial_popup.h"

namespace {

using game::ScreenIds;
using game::TutorailStates;

// The step the tutorial points at now, by its object's name ("" for none).
std::string Pointed() {
  game::TutorialPopup* popup = game::TutorialPopup::Instance();
  if (!popup || !popup->currentTutorial || !popup->currentTutorial->target) return "";
  return popup->currentTutorial->target->name();
}

// The lab's part of the tutorial: the player is led from the container's
// second glass through a swipe of the book, the unlock of the second recipe
// with the DNA they have, the pour and the creation, to the play button.
TEST(LabTutorialTest, FromTheSecondGlassToTheFirstCreatedBlob) {
  lab_testing::LabSession lab;
  lab.RecordPanel(ScreenIds::kLevelSelectorPanel);
  lab.StartServices(false);
  lab.profile->tutorialState = TutorailStates::laborCreator;
  lab.RecipeAt(1).resourcesCount = "0,4,0,0,16,";
  lab.data().SetLiquidAmount(5, 20);
  ASSERT_EQ(lab.data().recipeSnippet(), lab.RecipeAt(1).maxRecipeSnippet) << "the tutorial's DNA buys recipe 1";

  lab.OpenPanel(ScreenIds::kLaborContainer);
  EXPECT_EQ(Pointed(), "BlobHolder");
  game::BlobHolderManager* carousel = game::BlobHolderManager::Current();
  ASSERT_EQ(carousel->SelectedGlass(), carousel->BlobHolders().at(1).Get()) << "the glass the step points at";
  EXPECT_FALSE(carousel->scroll->horizontal) << "no scrolling by hand in the tutorial";
  carousel->SelectedGlass()->GetComponent<engine::ui::Button>()->Press();
  lab.Settle();
  ASSERT_EQ(lab.manager->CurrentPanel(), ScreenIds::kLaborPanel);

  game::CreatorMachine* machine = game::CreatorMachine::Instance();
  lab.Settle();
  EXPECT_EQ(Pointed(), "Book");
  EXPECT_TRUE(machine->tutorialHand->activeSelf()) << "the swipe hint";
  machine->CloseLabor();
  lab.Settle();
  EXPECT_EQ(lab.manager->CurrentPanel(), ScreenIds::kLaborPanel) << "the lab is not left during the tutorial";

  machine->recipeBook->FlipNext();
  lab.Settle();
  EXPECT_FALSE(machine->tutorialHand->activeSelf());
  EXPECT_EQ(Pointed(), "UnlockButton");
  lab.ButtonNamed("UnlockButton")->Press();
  lab.Settle();
  EXPECT_TRUE(lab.RecipeAt(1).Owned());
  EXPECT_EQ(lab.data().recipeSnippet(), 0);
  EXPECT_EQ(Pointed(), "CreateButton");

  lab.ButtonNamed("CreateButton")->Press();
  lab.t.StepSeconds(5, 1.0 / 20);
  EXPECT_EQ(lab.Glass(1).recipeId, 1);
  EXPECT_EQ(lab.profile->tutorialState, TutorailStates::end);
  EXPECT_EQ(Pointed(), "PlayButton");
  lab.ButtonNamed("PlayButton")->Press();
  lab.Settle();
  EXPECT_EQ(lab.manager->CurrentPanel(), ScreenIds::kLevelSelectorPanel);
  EXPECT_EQ(lab.data().SelectedBlobId(), 1);
  EXPECT_EQ(lab_testing::EventsWith("finish_all_guide").size(), 1u);
  // The steps reported on the way, in order.
  std::vector<std::string> steps;
  for (const std::string& line : lab_testing::EventsWith("guide_end_")) {
    steps.push_back(line.substr(line.find("guide_end_") + 10, 2));
  }
  EXPECT_EQ(steps, (std::vector<std::string>{"24", "27", "28", "29"}));
}

// The container's feeding step: the feed button is pointed at, and feeding
// moves the tutorial on to the first glass.
TEST(LabTutorialTest, TheFeedingStepPointsAtTheFeedButtonThenAtTheFirstGlass) {
  lab_testing::LabSession lab;
  lab.RecordPopup(ScreenIds::kShopPopup);
  lab.profile->tutorialState = TutorailStates::laborFeed;
  lab.PutBlob(0, 0, 1);
  lab.Glass(0).nextFeedResources = 0;
  lab.OpenPanel(ScreenIds::kLaborContainer);
  EXPECT_EQ(Pointed(), "FeedButton");
  lab.ButtonNamed("FeedButton")->Press();
  lab.Settle();
  EXPECT_EQ(lab.profile->tutorialState, TutorailStates::spin);
  EXPECT_EQ(lab.Glass(0).energy, 5);
  EXPECT_EQ(Pointed(), "BlobHolder");
}

}  // namespace
