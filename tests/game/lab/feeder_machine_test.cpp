/*
 * Opens the container on one prepared blob and checks what feeding it and upgrading the liquids do
 * to the stock, the glass record and the screen. A shared helper writes the record and the stock
 * first, then opens the panel and selects the glass last. The tests then act through the feed
 * button or directly on the machine, and read the outcome from the player data, the recorded shop
 * popup and the event log.
 */
#include "game/lab/feeder_machine.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/text.h"
#include "game/lab/blob_holder.h"
#include "game/lab/blob_holder_manager.h"
#include "game/lab/container_panel.h"
#include "game/lab/lab_fixture.h"

namespace {

using game::BlobHolderManager;
using game::FeederMachine;
using game::ScreenIds;

// The container on a Rainbow blob (ten points, every liquid) in glass 1,
// selected, that misses `missing` points and wants red.
class FeederMachineTest : public ::testing::Test {
 protected:
  lab_testing::LabSession lab;

  FeederMachineTest() { lab.RecordPopup(ScreenIds::kShopPopup); }

  game::BlobHolder* OpenOnHungryBlob(int missing, float red) {
    lab.PutBlob(1, 9, 10 - missing);
    // PutBlob resets the wish to -1, so it is set afterwards, and before the panel opens. The wish
    // counts liquids from 0 while SetLiquidAmount counts from 1: wish 3 is liquid 4.
    lab.Glass(1).nextFeedResources = 3;
    lab.data().SetLiquidAmount(4, red);
    lab.OpenPanel(ScreenIds::kLaborContainer);
    game::BlobHolder* glass = BlobHolderManager::Current()->BlobHolders().at(1).Get();
    glass->SetSelectedGlass();
    lab.t.Step(2);
    return glass;
  }
};

TEST_F(FeederMachineTest, FeedingSpendsOneUnitPerMissingPointAndFillsTheBlob) {
  ASSERT_EQ(lab.RecipeAt(9).Energy, 10);
  game::BlobHolder* glass = OpenOnHungryBlob(7, 10);
  ASSERT_TRUE(lab.Glass(1).needFeed);
  EXPECT_TRUE(lab.IsShown("FeedButton")) << "the feed button follows the hungry blob";
  lab.ButtonNamed("FeedButton")->Press();
  EXPECT_FLOAT_EQ(lab.data().Liquid(4), 3);
  EXPECT_EQ(lab.Glass(1).energy, 10);
  EXPECT_FALSE(lab.Glass(1).needFeed);
  // The recipe takes all five liquids, so any index from 0 to 4 is a valid draw.
  EXPECT_GE(lab.Glass(1).nextFeedResources, 0) << "a new wish is drawn";
  EXPECT_LE(lab.Glass(1).nextFeedResources, 4);
  EXPECT_FALSE(glass->needFood->activeSelf());
  EXPECT_EQ(glass->State(), game::HolderState::Used);
  lab.t.Step(2);
  EXPECT_FALSE(lab.IsShown("FeedButton"));
  // Stored with the profile.
  lab.profile->PopulateOwnedBlobsList();
  EXPECT_EQ(lab.Glass(1).energy, 10);
}

TEST_F(FeederMachineTest, WithTooLittleOfTheWantedLiquidTheShopOpensForItAndNothingChanges) {
  OpenOnHungryBlob(7, 6);
  FeederMachine::Instance()->InstantFeed();
  lab.Settle();
  auto shop = lab.LastOpened(ScreenIds::kShopPopup);
  ASSERT_NE(shop, nullptr);
  // Six units cannot cover seven missing points, and no partial feeding takes place. The shop is
  // given the liquid's id, 4, not the wish index 3.
  EXPECT_EQ(shop->Get<int>("type"), 11);
  EXPECT_EQ(shop->Get<std::vector<int>>("info"), std::vector<int>{4});
  EXPECT_FLOAT_EQ(lab.data().Liquid(4), 6);
  EXPECT_EQ(lab.Glass(1).energy, 3);
  EXPECT_TRUE(lab.Glass(1).needFeed);
}

TEST_F(FeederMachineTest, FeedingInTheFeedingTutorialMovesItOnEvenWhenShort) {
  lab.profile->tutorialState = game::TutorailStates::laborFeed;
  OpenOnHungryBlob(7, 0);
  FeederMachine::Instance()->InstantFeed();
  EXPECT_EQ(lab.profile->tutorialState, game::TutorailStates::spin);
  EXPECT_EQ(lab_testing::EventsWith("tutorial_feed_succes").size(), 1u);
}

TEST_F(FeederMachineTest, TheFeedButtonFollowsTheSelectedGlassEachFrame) {
  OpenOnHungryBlob(7, 10);
  ASSERT_TRUE(lab.IsShown("FeedButton"));
  // No record changes here: moving the selection alone hides and shows the button, one frame
  // later.
  BlobHolderManager::Current()->BlobHolders().at(0)->SetSelectedGlass();
  lab.t.Step();
  EXPECT_FALSE(lab.IsShown("FeedButton"));
  BlobHolderManager::Current()->BlobHolders().at(1)->SetSelectedGlass();
  lab.t.Step();
  EXPECT_TRUE(lab.IsShown("FeedButton"));
}

TEST_F(FeederMachineTest, TheUpgradeIsTheCreatorsWithoutACoinEvent) {
  OpenOnHungryBlob(1, 10);
  lab.profile->AddCoin(500);
  const float white = lab.data().maxWhiteLiquid;
  FeederMachine::Instance()->UpgradeLiquid();
  EXPECT_FLOAT_EQ(lab.data().maxWhiteLiquid, white + 10);
  EXPECT_EQ(lab.data().currentLiquidLevel, 2);
  EXPECT_TRUE(lab_testing::EventsWith("useCoin").empty());
  EXPECT_EQ(FeederMachine::Instance()->stock.texts[4]->text(), "10/30");
  // Texts are indexed one below the liquid id, so liquid 5 shows in texts[4], as amount/capacity.
  lab.data().SetLiquidAmount(5, 7.5f);
  EXPECT_EQ(FeederMachine::Instance()->stock.texts[4]->text(), "7.5/30") << "the stock follows every change";
}

}  // namespace
