/*
 * Checks the glass carousel in the two screens that hold it: the container, which lists all
 * glasses and a buy slot, and the level select popup, which lists filled glasses with energy. The
 * tests write blobs into the player's records, open a screen and compare the holders with those
 * records. A changed record set is followed by leaving the screen and opening it again, and the
 * current carousel is then fetched anew. Timers, hunger and scrolling advance as the tests step
 * the session's clock.
 */
#include "game/lab/blob_holder_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "game/lab/blob_holder.h"
#include "game/lab/creator_machine.h"
#include "game/lab/image_filler.h"
#include "game/lab/lab_fixture.h"
#include "game/lab/ui_character_controller.h"

namespace {

using game::BlobHolder;
using game::BlobHolderManager;
using game::HolderState;
using game::ScreenIds;
using States = game::UICharacterController::UICharacterStates;

class GlassCarouselTest : public ::testing::Test {
 protected:
  lab_testing::LabSession lab;

  GlassCarouselTest() {
    lab.RecordPanel(ScreenIds::kLevelSelectorPanel);
    lab.RecordPanel(ScreenIds::kMainMenuPanel);
    lab.RecordPopup(ScreenIds::kEnergyPopup);
    lab.RecordPopup(ScreenIds::kShopPopup);
  }
  BlobHolderManager* OpenContainer() {
    lab.OpenPanel(ScreenIds::kLaborContainer);
    return BlobHolderManager::Current();
  }
  // The index is a position in the carousel. It equals the glass index in the container, but not
  // in the popup, where glasses are left out; RecordIndex gives the glass there.
  BlobHolder* GlassAt(std::size_t i) { return BlobHolderManager::Current()->BlobHolders().at(i).Get(); }
  // Lists the buy slot too, as None. The method shares its name with the alias above: in
  // States::Sleeping the name before the colons is looked up among types and namespaces, so it
  // still means the alias.
  std::vector<HolderState> States() {
    std::vector<HolderState> states;
    for (const auto& holder : BlobHolderManager::Current()->BlobHolders()) states.push_back(holder->State());
    return states;
  }
};

TEST_F(GlassCarouselTest, TheContainerShowsEveryGlassAndABuySlotAndSelectsTheFirst) {
  lab.PutBlob(1, 2, 0);
  BlobHolderManager* carousel = OpenContainer();
  ASSERT_NE(carousel, nullptr);
  EXPECT_EQ(States(), (std::vector<HolderState>{HolderState::Used, HolderState::Sleep, HolderState::Empty,
                                                HolderState::None}));
  EXPECT_EQ(carousel->SelectedGlass(), GlassAt(0));
  EXPECT_EQ(GlassAt(3)->priceCount, 300);
  EXPECT_EQ(GlassAt(3)->price->text(), "300");
  EXPECT_EQ(GlassAt(1)->thisBlobController->currentState, States::Sleeping);
  EXPECT_FALSE(GlassAt(2)->thisBlobController) << "an empty glass has no blob";
  EXPECT_TRUE(GlassAt(2)->empty->activeInHierarchy());
  EXPECT_FALSE(GlassAt(3)->glass->activeSelf()) << "the buy slot shows no glass";
}

TEST_F(GlassCarouselTest, BuyingAGlassAddsItAndRaisesTheNextPrice) {
  struct Case {
    int glasses;
    int price;
  };
  // A hundred coins per glass owned, held between 200 and 600: one glass gives 200 rather than
  // 100, and eight give 600 rather than 800.
  const Case cases[] = {{1, 200}, {2, 200}, {3, 300}, {4, 400}, {5, 500}, {6, 600}, {8, 600}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.glasses);
    lab.data().numberOfBlobHolders = c.glasses;
    // Brings the list of records in line with the new count before the carousel is built from it.
    lab.profile->PopulateOwnedBlobsList();
    lab.manager->OpenPanel(ScreenIds::kMainMenuPanel);
    lab.Settle();
    BlobHolderManager* carousel = OpenContainer();
    BlobHolder* slot = carousel->BlobHolders().back().Get();
    EXPECT_EQ(slot->priceCount, c.price);
  }
  lab.data().numberOfBlobHolders = 3;
  lab.profile->PopulateOwnedBlobsList();
  lab.manager->OpenPanel(ScreenIds::kMainMenuPanel);
  lab.Settle();
  BlobHolderManager* carousel = OpenContainer();
  lab.profile->AddCoin(1000);
  // The slot is tapped without being selected first; buying does not need the selection that the
  // other glasses ask for. Three glasses make the price 300, so 1000 coins leave 700.
  GlassAt(3)->Add();
  EXPECT_EQ(lab.data().coin(), 700);
  EXPECT_EQ(lab.data().numberOfBlobHolders, 4);
  ASSERT_EQ(lab.data().OwnBlobs.size(), 4u);
  EXPECT_EQ(lab.data().OwnBlobs[3].glassIndex, 3);
  // Four glasses and a new slot. The bought glass takes the old slot's position, 3, and the slot
  // moves to the end with the next price.
  EXPECT_EQ(States().size(), 5u);
  EXPECT_EQ(GlassAt(3)->State(), HolderState::Empty);
  EXPECT_EQ(carousel->BlobHolders().back()->priceCount, 400);
  // Stored: the next load has the glass too.
  lab.profile->PopulateOwnedBlobsList();
  EXPECT_EQ(lab.data().OwnBlobs.size(), 4u);
  EXPECT_EQ(lab.data().OwnBlobs[3].recipeId, -1);
}

TEST_F(GlassCarouselTest, WithoutTheCoinsTheShopOpensAndTheSlotStays) {
  std::vector<int> shopPages;
  lab.profile->openShopPopup = [&shopPages](int page, std::vector<int>) { shopPages.push_back(page); };
  OpenContainer();
  GlassAt(3)->Add();
  EXPECT_EQ(shopPages, std::vector<int>{0});
  EXPECT_EQ(GlassAt(3)->State(), HolderState::None);
  EXPECT_EQ(lab.data().numberOfBlobHolders, 3);
  // The attempt is logged even though it was refused.
  EXPECT_EQ(lab_testing::EventsWith("useCoin").size(), 1u);
}

TEST_F(GlassCarouselTest, ASpentTrialFreesItsGlassRecipeAndAll) {
  lab.PutBlob(1, 3, 0, true);
  // Opening the carousel is what clears the glass; nothing else touches the record after PutBlob.
  OpenContainer();
  EXPECT_EQ(GlassAt(1)->State(), HolderState::Empty);
  EXPECT_EQ(lab.Glass(1).recipeId, -1) << "the try button may offer its recipe again";
  EXPECT_FALSE(lab.Glass(1).trialBlob);
  EXPECT_EQ(lab.data().GetBlobByRecipeId(3), nullptr);
  lab.profile->PopulateOwnedBlobsList();
  EXPECT_EQ(lab.Glass(1).recipeId, -1) << "and so it is stored";
}

TEST_F(GlassCarouselTest, AFilledOnlyCarouselWithoutEnergyShowsOneEmptyGlassToCreateIn) {
  lab.PutBlob(0, 0, 0);
  lab.manager->OpenPopup(ScreenIds::kLevelSelectPopup);
  lab.Settle();
  BlobHolderManager* carousel = BlobHolderManager::Current();
  ASSERT_TRUE(carousel->onlyFilledGlasses);
  ASSERT_EQ(carousel->BlobHolders().size(), 1u);
  EXPECT_EQ(GlassAt(0)->State(), HolderState::Empty);
  EXPECT_FALSE(GlassAt(0)->HasPlayerRecord()) << "the stand-in is no glass of the player";
  EXPECT_EQ(carousel->headertext->text(), "Create a new blob!");
  lab.manager->CloseAllPopup(true);
  lab.Settle();
  // With energy, only the blobs that have some.
  lab.PutBlob(0, 0, 3);
  // Glass 1 stays empty and is skipped, so positions 0 and 1 stand for glasses 0 and 2. The size
  // of two also shows that this carousel has no buy slot.
  lab.PutBlob(2, 5, 2);
  lab.manager->OpenPopup(ScreenIds::kLevelSelectPopup);
  lab.Settle();
  carousel = BlobHolderManager::Current();
  ASSERT_EQ(carousel->BlobHolders().size(), 2u);
  EXPECT_EQ(GlassAt(0)->RecordIndex(), 0);
  EXPECT_EQ(GlassAt(1)->RecordIndex(), 2);
  EXPECT_EQ(carousel->headertext->text(), "");
}

TEST_F(GlassCarouselTest, TheGlassNearestTheCentreIsSelectedAndATieGoesToTheEarlierOne) {
  BlobHolderManager* carousel = OpenContainer();
  // The content placed so that the centre lies between glass 0 and glass 1,
  // then a quarter of a glass further toward glass 1.
  const float first = carousel->container->anchoredPosition().x;
  // Half a spacing puts both glasses equally far from the centre. At 0.75 of a spacing, below,
  // glass 1 is 0.25 away and glass 0 is 0.75 away.
  carousel->container->SetAnchoredPosition(engine::Vec2(first - BlobHolderManager::kGlassSpacing / 2, 0));
  lab.t.Step();
  EXPECT_EQ(carousel->FindNearest(), GlassAt(0));
  carousel->container->SetAnchoredPosition(engine::Vec2(first - BlobHolderManager::kGlassSpacing * 0.75f, 0));
  lab.t.Step();
  EXPECT_EQ(carousel->FindNearest(), GlassAt(1));
  EXPECT_EQ(carousel->SelectedGlass(), GlassAt(1)) << "finding it selects it at once";
  // A slow glide snaps; the snap ends with glass 1 in the centre.
  carousel->scroll->SetVelocity(engine::Vec2(30, 0));
  // Called directly, in place of a scroll event, so that the carousel sees the low velocity and
  // starts the snap.
  carousel->ValueChange();
  lab.Settle();
  EXPECT_NEAR(carousel->container->anchoredPosition().x, first - BlobHolderManager::kGlassSpacing, 1.0f);
}

TEST_F(GlassCarouselTest, HungerShowsFromThreeMissingPointsAndWantsOneOfTheRecipesLiquids) {
  struct Case {
    int missing;
    bool hungry;
  };
  for (Case c : {Case{2, false}, Case{3, true}, Case{5, true}}) {
    SCOPED_TRACE(c.missing);
    lab.PutBlob(1, 5, lab.RecipeAt(5).Energy - c.missing);  // Storm: blue, black and white
    lab.manager->OpenPanel(ScreenIds::kMainMenuPanel);
    lab.Settle();
    OpenContainer();
    BlobHolder* glass = GlassAt(1);
    EXPECT_EQ(glass->needFood->activeSelf(), c.hungry);
    EXPECT_EQ(lab.Glass(1).needFeed, c.hungry);
    EXPECT_TRUE(glass->HP->activeSelf()) << "the refill timer runs either way";
    // The timer starts in PutBlob at ten minutes. The two Settle calls since then take one second
    // each: 600 - 2 = 598 seconds, or 09:58.
    EXPECT_EQ(glass->EnergyTimer->text(), "09:58") << "two seconds of opening screens";
    if (!c.hungry) {
      EXPECT_EQ(lab.Glass(1).nextFeedResources, -1);
      continue;
    }
    const int wanted = lab.Glass(1).nextFeedResources;
    // The draw is random, so any of the recipe's three liquids passes; the indices count from 0.
    EXPECT_TRUE(wanted == 1 || wanted == 2 || wanted == 4) << wanted;
    lab.t.Step(30);
    EXPECT_EQ(lab.Glass(1).nextFeedResources, wanted) << "drawn once";
    for (int i = 0; i < 5; ++i) EXPECT_EQ(glass->vials[i]->activeSelf(), i == wanted) << i;
    // The count is the price of a full feeding, one unit per missing point: three missing points
    // show as ×3.
    EXPECT_EQ(glass->needResources->text(), "\u00D7" + std::to_string(c.missing));
    EXPECT_EQ(glass->thisBlobController->currentState, States::Hungry);
  }
}

TEST_F(GlassCarouselTest, EnergyComesBackOnTheGameClockAndAFullBlobIsHappy) {
  lab.PutBlob(0, 0, lab.RecipeAt(0).Energy - 1);
  OpenContainer();
  BlobHolder* glass = GlassAt(0);
  EXPECT_TRUE(glass->HP->activeSelf());
  EXPECT_EQ(glass->energyText->text(), "4");
  // Ten minutes a point: 58.97 s left after a second of opening and nine minutes.
  lab.t.Step(1, 9 * 60);
  // The long step moves the clock by nine minutes; these two short frames let the texts catch up
  // and take about 0.03 seconds themselves, hence 58.97 and not 59. The display drops the
  // fraction.
  lab.t.Step(2);
  EXPECT_EQ(glass->EnergyTimer->text(), "00:58");
  // The bar shows the part of the interval that has passed, here about 0.90.
  EXPECT_NEAR(glass->HPBar->fillAmount, 1 - 58.97f / 600, 0.001f);
  // 61 seconds exceed the 58.97 left, so the fifth and last point arrives and the timer is hidden.
  lab.t.Step(1, 61);
  lab.t.Step(2);
  EXPECT_EQ(lab.Glass(0).energy, 5);
  EXPECT_EQ(glass->energyText->text(), "5");
  EXPECT_FALSE(glass->HP->activeSelf());
  EXPECT_EQ(glass->thisBlobController->currentState, States::Happy);
}

TEST_F(GlassCarouselTest, ATapActsOnTheSelectedGlassByItsState) {
  lab.PutBlob(1, 2, 0);
  BlobHolderManager* carousel = OpenContainer();
  // An unselected glass does nothing.
  GlassAt(2)->Add();
  // Glass 0 is still the selected one, so this tap must leave the container open.
  lab.Settle();
  EXPECT_EQ(lab.manager->CurrentPanel(), ScreenIds::kLaborContainer);
  // The selected blob with energy: it runs next, on to the levels.
  GlassAt(0)->Add();
  lab.Settle();
  EXPECT_EQ(lab.manager->CurrentPanel(), ScreenIds::kLevelSelectorPanel);
  EXPECT_EQ(lab.data().SelectedBlobId(), 0);
  EXPECT_EQ(lab.data().selectedBlobRecipe.Name, "Classic");
  // A sleeping blob: the energy popup, for its glass.
  carousel = OpenContainer();
  GlassAt(1)->SetSelectedGlass();
  GlassAt(1)->Add();
  lab.Settle();
  auto energy = lab.LastOpened(ScreenIds::kEnergyPopup);
  ASSERT_NE(energy, nullptr);
  EXPECT_EQ(energy->Get<int>("glassIndex"), 1);
  auto refreshed = energy->Get<std::function<void()>>("callBackFunction");
  ASSERT_TRUE(refreshed.has_value());
  // The record is refilled before the callback runs, as the callback makes the glass read its
  // state from it again.
  lab.Glass(1).SetToMaxEnergy();
  (*refreshed)();
  EXPECT_EQ(GlassAt(1)->State(), HolderState::Used) << "refilled, it wakes";
  lab.manager->CloseAllPopup(true);
  lab.Settle();
  // The selected empty glass: the lab, to make a blob in it.
  GlassAt(2)->SetSelectedGlass();
  GlassAt(2)->Add();
  lab.Settle();
  EXPECT_EQ(lab.manager->CurrentPanel(), ScreenIds::kLaborPanel);
  EXPECT_EQ(game::CreatorMachine::TargetGlass(), 2);
  (void)carousel;
}

TEST_F(GlassCarouselTest, TheBlobChoiceRunsWithTheBlobInTheCentre) {
  lab.PutBlob(2, 7, 4);
  lab.manager->OpenPopup(ScreenIds::kLevelSelectPopup);
  lab.Settle();
  BlobHolderManager* carousel = BlobHolderManager::Current();
  ASSERT_EQ(carousel->BlobHolders().size(), 2u);
  // Selecting by tap is given time to bring the glass to the centre before the selection is read.
  GlassAt(1)->Select();
  lab.Settle();
  ASSERT_EQ(carousel->SelectedGlass(), GlassAt(1));
  lab.ButtonNamed("PlayButton")->Press();
  lab.Settle();
  // The chosen id is the glass index, 2, although the blob stands at position 1 of the carousel.
  EXPECT_EQ(lab.data().SelectedBlobId(), 2);
  EXPECT_EQ(lab.data().selectedBlobRecipe.Name, "Shadow");
  EXPECT_TRUE(lab.manager->openedPopups().empty());
}

}  // namespace
