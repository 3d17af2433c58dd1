/*
 * These tests drive the lab's creator machine from the tap on Create to the blob stored in a
 * glass. A pour takes liquid from stock at once, its units land in the mix within about a second,
 * and the finished mix is then compared with the recipe before the creation sequence plays. Many
 * tests therefore stop at 0.97 or 0.98 seconds, when the units are in but nothing has been
 * compared, to read or disturb the mix. The glass container must be opened before the lab panel
 * where a test wants a particular glass selected.
 */
#include "game/lab/creator_machine.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/lab/blob_holder.h"
#include "game/lab/blob_holder_manager.h"
#include "game/lab/labor_panel.h"
#include "game/lab/lab_fixture.h"
#include "game/lab/recipes.h"
#include "game/lab/sparkles.h"
#include "game/lab/star_camera.h"
#include "game/lab/ui_character_controller.h"

namespace {

using game::CreatorMachine;
using game::HolderState;
using game::ScreenIds;

// The lab opened from the glass container on glass `glass`, the book on
// recipe 0, whose mix is `mix`.
class CreatorMachineTest : public ::testing::Test {
 protected:
  lab_testing::LabSession lab;

  // Both mixes add up to 20 units but use different liquids, so one can't be taken for the other.
  // The stocks start at capacity, which lets a test pour without preparing them and measure what
  // was spent against a known start.
  CreatorMachineTest() {
    lab.RecordPopup(ScreenIds::kShopPopup);
    lab.RecordPanel(ScreenIds::kLevelSelectorPanel);
    lab.RecipeAt(0).resourcesCount = "5,15,0,0,0,";
    lab.RecipeAt(1).resourcesCount = "0,4,0,0,16,";
    for (int id = 1; id <= 5; ++id) lab.data().SetLiquidAmount(id, lab.data().LiquidCapacity(id));
  }

  // The carousel exists only once the container panel is open, so the glass is selected there
  // before the lab panel replaces it. Glasses count from 0, and the default of 1 is a glass that
  // starts empty.
  CreatorMachine* OpenLab(int glass = 1) {
    lab.OpenPanel(ScreenIds::kLaborContainer);
    game::BlobHolderManager* carousel = game::BlobHolderManager::Current();
    carousel->BlobHolders().at(static_cast<std::size_t>(glass))->SetSelectedGlass();
    lab.OpenPanel(ScreenIds::kLaborPanel);
    return CreatorMachine::Instance();
  }
  // Liquid ids run from 1 to 5 while the array runs from 0 to 4, so stocks[0] is liquid 1, the
  // first number in a mix string.
  std::array<float, 5> Stocks() {
    std::array<float, 5> stocks{};
    for (int id = 1; id <= 5; ++id) stocks[static_cast<std::size_t>(id - 1)] = lab.data().Liquid(id);
    return stocks;
  }
  // The pour's second and the whole creation sequence.
  void Create() { lab.t.StepSeconds(4.5, 1.0 / 20); }
};

TEST_F(CreatorMachineTest, APourOfTheOpenRecipeMakesItsBlobInTheSelectedEmptyGlass) {
  CreatorMachine* machine = OpenLab(1);
  ASSERT_NE(machine, nullptr);
  ASSERT_EQ(machine->OpenRecipe(), 0);
  ASSERT_TRUE(lab.IsShown("CreateButton"));
  const auto before = Stocks();
  lab.ButtonNamed("CreateButton")->Press();
  EXPECT_TRUE(machine->generating);
  EXPECT_EQ(machine->actualSumColorNum, 20) << "every unit counts once it leaves its tap";
  // No time has passed since the press, so the cost is already gone from stock while the units are
  // still on their way.
  EXPECT_FLOAT_EQ(lab.data().Liquid(1), before[0] - 5);
  EXPECT_FLOAT_EQ(lab.data().Liquid(2), before[1] - 15);
  // Stopping just short of the full second lets the mix be read before the comparison uses it up.
  lab.t.StepSeconds(0.98);
  EXPECT_EQ(machine->MixText(), "5,15,0,0,0,") << "all units land within the second";
  Create();
  const game::BlobStruct& glass = lab.Glass(1);
  EXPECT_EQ(glass.recipeId, 0);
  EXPECT_FALSE(glass.trialBlob);
  EXPECT_EQ(glass.energy, lab.RecipeAt(0).Energy);
  EXPECT_EQ(glass.state, HolderState::Used);
  EXPECT_EQ(machine->recipeID, 0);
  EXPECT_FALSE(machine->generating);
  EXPECT_TRUE(lab.IsShown("PlayButton"));
  EXPECT_FALSE(lab.IsShown("CreateButton")) << "one visit makes one blob";
  EXPECT_EQ(lab_testing::EventsWith("unlockCharacter").size(), 1u);
  EXPECT_EQ(lab_testing::EventsWith("\"Classic\"").size(), 1u);
  // Play runs with the new blob.
  lab.ButtonNamed("PlayButton")->Press();
  lab.Settle();
  // The selected blob is identified by its glass, here 1, whereas the recipe it was made from is
  // 0.
  EXPECT_EQ(lab.data().SelectedBlobId(), 1);
  EXPECT_EQ(lab.data().selectedBlobRecipe.Name, "Classic");
  EXPECT_EQ(lab.opened[ScreenIds::kLevelSelectorPanel].size(), 1u);
}

// At a frame rate low enough that the last drops are still on their way
// when the second is up, the mix is compared only once they are in.
TEST_F(CreatorMachineTest, AtALowFrameRateThePourWaitsForItsLastDrops) {
  CreatorMachine* machine = OpenLab(1);
  ASSERT_NE(machine, nullptr);
  game::StarCamera* stars = game::StarCamera::Instance();
  ASSERT_NE(stars, nullptr);
  stars->shootingTime = 0.9f;  // the last drop lands about 1.2 s after the tap
  lab.ButtonNamed("CreateButton")->Press();
  // At 1.05 seconds the pour's second is over, but the last drop is not due until about 1.2. A
  // machine that went by the clock alone would compare an incomplete mix here and make a dead
  // blob.
  lab.t.StepSeconds(1.05, 1.0 / 20);
  EXPECT_TRUE(machine->generating);
  EXPECT_EQ(machine->recipeID, -1) << "not compared while drops fly";
  lab.t.StepSeconds(5, 1.0 / 20);
  EXPECT_EQ(machine->recipeID, 0) << "the whole recipe was in the mix";
  EXPECT_EQ(lab.Glass(1).recipeId, 0);
  EXPECT_EQ(machine->MixText(), "0,0,0,0,0,") << "no drop lands after the comparison";
}

TEST_F(CreatorMachineTest, APourSpendsOnlyWhatFitsInTheMixer) {
  CreatorMachine* machine = OpenLab(1);
  // The recipe asks for 5 + 15 = 20 units. With room for 12, the first liquid goes in whole and
  // the second gets the remaining 12 - 5 = 7.
  machine->maxNumberOfColors = 12;
  const auto before = Stocks();
  machine->OneTapCreateBlob();
  EXPECT_EQ(machine->actualSumColorNum, 12);
  EXPECT_FLOAT_EQ(lab.data().Liquid(1), before[0] - 5) << "the first liquid fits whole";
  EXPECT_FLOAT_EQ(lab.data().Liquid(2), before[1] - 7) << "only the units that fit are spent";
  lab.t.StepSeconds(0.98);
  EXPECT_EQ(machine->MixText(), "5,7,0,0,0,");
}

TEST_F(CreatorMachineTest, AShortLiquidOpensTheShopForTheShortOnesAndSpendsNothing) {
  struct Case {
    const char* mix;
    std::vector<std::pair<int, float>> stocks;  // liquid id, amount
    std::vector<int> shortIds;
  };
  // In the second case liquid 1 has 2 of 3 and liquid 4 has 5 of 6, so both are short, while
  // liquid 5 has exactly the 7 it needs and is left out. In the third, 19.5 does not count as 20.
  const Case cases[] = {
      {"5,15,0,0,0,", {{2, 14}}, {2}},
      {"3,0,4,6,7,", {{1, 2}, {4, 5}, {5, 7}}, {1, 4}},
      {"0,0,0,0,20,", {{5, 19.5f}}, {5}},
  };
  CreatorMachine* machine = OpenLab(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mix);
    lab.RecipeAt(0).resourcesCount = c.mix;
    // Each round refills all five liquids first, so only the amounts the case lists can be short.
    for (int id = 1; id <= 5; ++id) lab.data().SetLiquidAmount(id, 20);
    for (auto [id, amount] : c.stocks) lab.data().SetLiquidAmount(id, amount);
    const auto before = Stocks();
    // Emptying the records makes sure the shop request read below belongs to this round and not to
    // an earlier one.
    for (auto& entry : lab.opened) entry.second.clear();
    machine->OneTapCreateBlob();
    lab.Settle();
    EXPECT_FALSE(machine->generating);
    EXPECT_EQ(Stocks(), before);
    ASSERT_NE(lab.LastOpened(ScreenIds::kShopPopup), nullptr);
    auto shop = lab.LastOpened(ScreenIds::kShopPopup);
    EXPECT_EQ(shop->Get<int>("type"), 11);
    EXPECT_EQ(shop->Get<std::vector<int>>("info"), c.shortIds);
    // The popup is closed so that the next round starts from the bare lab screen.
    lab.manager->CloseAllPopup(true);
    lab.Settle();
  }
}

TEST_F(CreatorMachineTest, AUnitTakenOutDuringTheSecondMakesADeadBlobThatUnlocksNothing) {
  CreatorMachine* machine = OpenLab(1);
  machine->OneTapCreateBlob();
  // By now all 20 units have landed but the comparison is still to come, which leaves a moment to
  // spoil the mix.
  lab.t.StepSeconds(0.97);
  const float blue = lab.data().Liquid(2);
  // RemoveColor counts liquids from 0, so 1 means liquid id 2. Its count drops from 15 to 14 and
  // that one unit returns to stock.
  machine->RemoveColor(1);
  EXPECT_FLOAT_EQ(lab.data().Liquid(2), blue + 1) << "the unit is back in stock at once";
  EXPECT_EQ(machine->MixText(), "5,14,0,0,0,");
  Create();
  EXPECT_EQ(lab.Glass(1).recipeId, -1) << "a dead blob is stored nowhere";
  EXPECT_EQ(machine->recipeID, -1);
  EXPECT_FLOAT_EQ(lab.data().Liquid(2), blue + 1) << "the other units are lost";
  EXPECT_FALSE(lab.IsShown("PlayButton"));
  EXPECT_TRUE(lab.IsShown("CreateButton")) << "the page's buttons come back after a failed mix";
  EXPECT_TRUE(lab_testing::EventsWith("unlockCharacter").empty());
  EXPECT_EQ(lab_testing::EventsWith("createDeadBlob").size(), 1u);
  EXPECT_EQ(machine->Blob->transform().localScale(), engine::Vec3(1)) << "the dead blob stays on the pad";
}

TEST_F(CreatorMachineTest, AfterADeadBlobTheUnlockEventsNameOnlyRealCreations) {
  CreatorMachine* machine = OpenLab(1);
  machine->OneTapCreateBlob();
  Create();
  ASSERT_EQ(lab.Glass(1).recipeId, 0);
  // Back in the lab on the next empty glass, a failed mix.
  machine = OpenLab(2);
  machine->OneTapCreateBlob();
  lab.t.StepSeconds(0.97);
  // Taking one unit of the first liquid leaves 4 and 15, which matches no recipe, so this creation
  // fails.
  machine->RemoveColor(0);
  Create();
  const auto unlocks = lab_testing::EventsWith("unlockCharacter");
  // The list covers both creations, so a single entry shows that the failed one added none.
  ASSERT_EQ(unlocks.size(), 1u) << "the failed mix does not repeat the earlier creation";
  EXPECT_NE(unlocks[0].find("Classic"), std::string::npos);
  EXPECT_EQ(lab.Glass(2).recipeId, -1);
}

// This test stands outside the fixture because each case needs its own session: the setup has to
// run before the lab panel opens, and glasses filled by one case must not carry over to the next.
TEST(CreatorMachineGlassTest, ACreationGoesOnlyIntoAnEmptyGlass) {
  struct Case {
    const char* name;
    void (*setUp)(lab_testing::LabSession&);
    int storedIn;  // -1: refused
  };
  const Case cases[] = {
      // Back from a level: no carousel lives; the first empty glass.
      {"no carousel", [](lab_testing::LabSession&) {}, 1},
      // The blob choice's stand-in glass (nobody has energy) is no glass:
      // glass 0's sleeping blob is kept.
      {"filled-only stand-in",
       [](lab_testing::LabSession& l) {
         // The arguments are the glass, the recipe and the energy, so this puts a blob of recipe 2
         // with no energy into glass 0.
         l.PutBlob(0, 2, 0);
         l.manager->OpenPopup(ScreenIds::kLevelSelectPopup);
         l.Settle();
         l.manager->CloseAllPopup(true);
         l.Settle();
       },
       1},
      // The selected glass holds a blob: the first empty one instead.
      {"selected glass in use",
       [](lab_testing::LabSession& l) {
         l.OpenPanel(ScreenIds::kLaborContainer);
         game::BlobHolderManager::Current()->BlobHolders().at(0)->SetSelectedGlass();
       },
       1},
      {"every glass in use",
       [](lab_testing::LabSession& l) {
         // Glass 0 already holds a blob in a new session, so filling 1 and 2 leaves no empty
         // glass.
         l.PutBlob(1, 3, 6);
         l.PutBlob(2, 4, 6);
       },
       -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lab_testing::LabSession session;
    session.RecipeAt(0).resourcesCount = "5,15,0,0,0,";
    for (int id = 1; id <= 5; ++id) session.data().SetLiquidAmount(id, 20);
    c.setUp(session);
    // The copy is taken after the setup and before the pour, so the glasses that should stay
    // untouched can be compared with what they held.
    const std::vector<game::BlobStruct> before = session.data().OwnBlobs;
    session.OpenPanel(ScreenIds::kLaborPanel);
    CreatorMachine* machine = CreatorMachine::Instance();
    machine->OneTapCreateBlob();
    // Five seconds cover the pour and the whole sequence, so a blob stored late or in the wrong
    // glass would show up as well.
    session.t.StepSeconds(5, 1.0 / 20);
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      if (i == c.storedIn) {
        EXPECT_EQ(session.Glass(i).recipeId, 0);
      } else {
        EXPECT_EQ(session.Glass(i).recipeId, before[static_cast<std::size_t>(i)].recipeId);
        EXPECT_EQ(session.Glass(i).energy, before[static_cast<std::size_t>(i)].energy);
      }
    }
    // A refused creation has to be turned down before the pour starts, with the stock still at its
    // full 20 and a message on top.
    if (c.storedIn < 0) {
      EXPECT_FALSE(machine->generating);
      EXPECT_FLOAT_EQ(session.data().Liquid(2), 20) << "nothing is spent";
      EXPECT_EQ(session.manager->GetTopPopup(), ScreenIds::kMessagePopup);
    }
  }
}

TEST_F(CreatorMachineTest, ATrialNeedsTheNetworkAndAVideoAndFillsTheGlassWithOnePoint) {
  lab.StartServices(false);
  CreatorMachine* machine = OpenLab(1);
  // Paper 0 is the cover, so paper 2 shows recipe 1, the id expected in the glass below.
  machine->recipeBook->SetCurrentPaper(2);
  lab.Settle();
  ASSERT_TRUE(lab.IsShown("TryButton"));
  machine->TryBlob();
  lab.Settle();
  EXPECT_EQ(lab.manager->GetTopPopup(), ScreenIds::kMessagePopup) << "offline: no video";
  lab.manager->CloseAllPopup(true);
  lab.online = true;
  // The stocks are read after the refused offline attempt and before the one that succeeds, so the
  // comparison covers the trial itself.
  const auto before = Stocks();
  machine->TryBlob();
  lab.t.StepSeconds(3);  // the video, in real time
  Create();
  const game::BlobStruct& glass = lab.Glass(1);
  EXPECT_EQ(glass.recipeId, 1);
  EXPECT_TRUE(glass.trialBlob);
  EXPECT_EQ(glass.energy, 1);
  EXPECT_EQ(Stocks(), before) << "a trial needs no liquids";
  // The analytics and the attribution each hear of the trial once (the
  // publisher's records of the same events and the ad layer's own go beside them).
  auto analytics = [](const std::string& needle) {
    std::size_t n = 0;
    // The comparison adds 1 for a line that names the analytics sink and 0 for one that does not.
    for (const std::string& line : lab_testing::EventsWith(needle)) n += line.find("\"sink\":\"analytics\"") != std::string::npos;
    return n;
  };
  EXPECT_EQ(analytics("viewVideoAds"), 1u);
  EXPECT_EQ(analytics("for try "), 1u);
  EXPECT_EQ(lab_testing::EventsWith("{\"event\":\"TryBlob\",\"sink\":\"attribution\"}").size(), 1u);
}

TEST_F(CreatorMachineTest, TheButtonsFollowThePage) {
  struct Case {
    const char* name;
    int paper;
    bool owned;
    bool glassHolds;
    bool spentTrial;
    bool create, trial;
  };
  // Paper 2 is recipe 1. Create depends on owning the recipe, while the trial is offered for
  // recipes not owned too and disappears only while a usable blob of that recipe lives. The cover
  // and the page past the last recipe offer neither.
  const Case cases[] = {
      {"cover", 0, true, false, false, false, false},
      {"owned, no blob", 2, true, false, false, true, true},
      {"not owned", 2, false, false, false, false, true},
      {"a blob of it lives", 2, true, true, false, true, false},
      {"its trial is spent", 2, true, true, true, true, true},
      {"past the last recipe", 11, true, false, false, false, false},
  };
  CreatorMachine* machine = OpenLab(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game::Recipe& recipe = lab.RecipeAt(1);
    // A recipe is owned once all its snippets are collected, so the maximum makes it owned and 0
    // makes it not owned.
    recipe.SetActualRecipeFramgnet(c.owned ? recipe.maxRecipeSnippet : 0);
    // Glass 2 is emptied for each case, since the blob put there by the case before would
    // otherwise still hide the trial. The lab itself was opened on glass 1, so a blob in another
    // glass counts as well.
    lab.Glass(2) = game::BlobStruct(2);
    lab.Glass(2).recipeId = -1;
    // A spent trial is a trial blob with no energy left. It no longer stands in the way of a new
    // trial.
    if (c.glassHolds) lab.PutBlob(2, 1, c.spentTrial ? 0 : 1, c.spentTrial);
    // The page is set after the recipe and the glass are prepared, because turning to it is what
    // updates the buttons here.
    machine->recipeBook->SetCurrentPaper(c.paper);
    EXPECT_EQ(lab.IsShown("CreateButton"), c.create);
    EXPECT_EQ(lab.IsShown("TryButton") || (machine->tryButton && machine->tryButton->gameObject().activeSelf()), c.trial);
  }
}

TEST_F(CreatorMachineTest, LeavingTheLabGivesLandedUnitsBackUpToTheCapacity) {
  CreatorMachine* machine = OpenLab(1);
  machine->OneTapCreateBlob();
  lab.t.StepSeconds(0.97);
  // The green stock fills up meanwhile: it takes nothing back.
  lab.data().SetLiquidAmount(1, lab.data().LiquidCapacity(1));
  const float blue = lab.data().Liquid(2);
  // Opening another panel is how the lab is left, and it happens before the second is up, so the
  // units are in the mix but not yet compared.
  lab.OpenPanel(ScreenIds::kLaborContainer);
  EXPECT_FALSE(machine->generating);
  EXPECT_EQ(machine->MixText(), "0,0,0,0,0,");
  EXPECT_FLOAT_EQ(lab.data().Liquid(1), lab.data().LiquidCapacity(1));
  // All 15 landed units of liquid 2 return. The 5 of liquid 1 are dropped because its stock is
  // already at capacity.
  EXPECT_FLOAT_EQ(lab.data().Liquid(2), blue + 15);
  EXPECT_EQ(lab.Glass(1).recipeId, -1) << "the pending creation stopped with the screen";
}

TEST_F(CreatorMachineTest, TheLabTutorialEndsWithTheFirstCreationEvenADeadOne) {
  // The tutorial step is set before the lab opens, so the machine finds it already in place.
  lab.profile->tutorialState = game::TutorailStates::laborCreator;
  CreatorMachine* machine = OpenLab(1);
  machine->OneTapCreateBlob();
  lab.t.StepSeconds(0.97);
  // The missing unit makes the blob a dead one, yet the tutorial must still end and report its
  // success once.
  machine->RemoveColor(1);
  Create();
  EXPECT_EQ(lab.profile->tutorialState, game::TutorailStates::end);
  EXPECT_TRUE(machine->playTutorial);
  EXPECT_EQ(lab_testing::EventsWith("tutorial_create_succes").size(), 1u);
  EXPECT_EQ(lab_testing::EventsWith("attribution_milestone").size(), 1u);
}

TEST_F(CreatorMachineTest, TheUpgradeBuysCapacityUntilTheLastLevel) {
  CreatorMachine* machine = OpenLab(1);
  lab.profile->AddCoin(10000);
  const float green = lab.data().maxGreenLiquid;
  // The price is kept from before the purchase, because buying raises it for the next level.
  const int price = lab.data().liquidUpgradePrice;
  machine->UpgradeLiquid();
  EXPECT_EQ(lab.data().coin(), 10000 - price);
  EXPECT_FLOAT_EQ(lab.data().maxGreenLiquid, green + static_cast<float>(machine->stock.increaseLiquid));
  EXPECT_EQ(lab.data().currentLiquidLevel, 2);
  EXPECT_EQ(lab.data().liquidUpgradePrice, price + machine->stock.increaseUpgradePrice);
  EXPECT_EQ(machine->stock.counterText->text(), "2/" + std::to_string(machine->stock.upgradeLimit));
  // Jumping to the last level skips the purchases in between. From there a further upgrade must
  // take no coins even though plenty are left.
  lab.data().currentLiquidLevel = machine->stock.upgradeLimit;
  const int coins = lab.data().coin();
  machine->UpgradeLiquid();
  machine->UpdateResources();
  EXPECT_EQ(lab.data().coin(), coins);
  EXPECT_FALSE(machine->stock.upgradeButton->interactable());
}

// The sequence of a creation, frame by frame.
class CreationSequenceTest : public CreatorMachineTest {};

TEST_F(CreationSequenceTest, TheDropSplatsExactlyAsItsFallEndsAndTheSequenceHaltsWithTheTimeScale) {
  CreatorMachine* machine = OpenLab(1);
  machine->OneTapCreateBlob();
  lab.t.StepSeconds(1.2);
  // The wind-up: halted while the time scale is 0.
  engine::Time::SetTimeScale(0);
  const engine::Vec3 held = machine->Drop->transform().localScale();
  // Three seconds would be enough to finish the sequence if it ignored the time scale.
  lab.t.StepSeconds(3);
  EXPECT_TRUE(machine->generating);
  EXPECT_EQ(machine->Drop->transform().localScale(), held);
  engine::Time::SetTimeScale(1);
  bool splat = false;
  bool grew = false;
  // The frame limit ends the loop if the sequence never finishes, and the checks below then fail
  // instead of the test hanging.
  for (int frame = 0; frame < 400 && machine->generating; ++frame) {
    lab.t.Step();
    const engine::Vec3 s = machine->Drop->transform().localScale();
    // The comparison is exact, so some frame has to show the splat shape itself. A fall that
    // jumped past its end or stopped just before it would fail.
    if (s == engine::Vec3(3, 0.5f, 1)) splat = true;
    // Growth counts only once the splat has been seen, which also checks the order of the two.
    if (splat && machine->blobController && machine->blobController->transform().localScale().x > 0) grew = true;
  }
  EXPECT_TRUE(splat) << "the drop reaches its splat shape";
  EXPECT_TRUE(grew) << "the blob grows after the splat";
  EXPECT_FALSE(machine->generating);
  EXPECT_EQ(machine->blobController->currentState, game::UICharacterController::UICharacterStates::Happy);
}

TEST_F(CreationSequenceTest, OnlyTheLiquidsOfTheMixLightTheirParticles) {
  struct Case {
    const char* mix;
    std::array<bool, 4> lit;  // green, blue, red, white
  };
  // The third liquid has no light of its own, so a mix made of it alone leaves all four dark. In
  // the last case only the fourth and fifth liquids light anything.
  const Case cases[] = {
      {"5,15,0,0,0,", {true, true, false, false}},
      {"0,0,20,0,0,", {false, false, false, false}},
      {"0,0,4,6,10,", {false, false, true, true}},
  };
  CreatorMachine* machine = OpenLab(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mix);
    lab.RecipeAt(0).resourcesCount = c.mix;
    for (int id = 1; id <= 5; ++id) lab.data().SetLiquidAmount(id, lab.data().LiquidCapacity(id));
    machine->Clear();
    machine->OneTapCreateBlob();
    // Just after the pour's second the creation is under way, with its particles showing.
    lab.t.StepSeconds(1.1);
    // The order follows the lit columns, and the pink particle is the one checked against the
    // column called white.
    const game::Sparkles* lights[] = {machine->greenCreatorParticle.Get(), machine->blueCreatorParticle.Get(),
                                      machine->redCreatorParticle.Get(), machine->pinkCreatorParticle.Get()};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(lights[i]->gameObject().activeSelf(), c.lit[i]) << i;
    // The sequence has to end before glass 1 is emptied, or its blob would be stored afterwards
    // and the next case would not find the glass empty.
    lab.t.StepSeconds(4);
    lab.Glass(1) = game::BlobStruct(1);
    lab.Glass(1).recipeId = -1;
  }
}

}  // namespace
