/*
 * Checks what the lab's rewards pay and how long they then wait: free coins and tokens, the reward
 * card, the daily crate with its doubling, and the random blob offer. The fixture records the
 * screens a payout leads to, starts the services and goes online. A test then calls the action,
 * lets the video run with WatchVideo() and compares the player data with the texts on screen.
 * Deadlines are ticks of the game clock; Wait() jumps past them in one long frame, and a further
 * Step() lets the widgets show the new time.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/lab/blob_holder.h"
#include "game/lab/blob_holder_manager.h"
#include "game/lab/container_panel.h"
#include "game/lab/daily_reward_container.h"
#include "game/lab/free_item.h"
#include "game/lab/lab_fixture.h"
#include "game/lab/lab_support.h"
#include "game/lab/labor_panel.h"
#include "game/lab/online_reward_item.h"
#include "game/lab/random_blob_timer.h"
#include "game/player/protected_player_prefs.h"
#include "game/services/local_video_ad_adapter.h"
#include "game/services/plugin_manager.h"

namespace {

using game::DailyRewardContainer;
using game::FreeItem;
using game::OnlineRewardType;
using game::ScreenIds;
using game::TimeManager;
using Ticks = TimeManager::Ticks;

constexpr Ticks kSecond = TimeManager::TicksPerSecond;
constexpr Ticks kHour = TimeManager::TicksPerHour;

// A lab session whose services answer videos (online, a video takes a few
// seconds of real time) and whose game clock can be moved forward.
class LabRewardsTest : public ::testing::Test {
 protected:
  lab_testing::LabSession lab;

  LabRewardsTest() {
    // Recorded before a test opens anything, so that LastOpened() can later give the values the
    // reward popup was called with.
    lab.RecordPopup(ScreenIds::kRewardPopup);
    lab.RecordPanel(ScreenIds::kMainMenuPanel);
    lab.StartServices(false);
    lab.online = true;
  }
  // Moves the game clock on: one long frame.
  void Wait(Ticks ticks) { lab.t.Step(1, static_cast<double>(ticks) / kSecond); }
  void WatchVideo() { lab_testing::WatchVideo(lab); }
  static void ExpectNear(Ticks actual, Ticks expected) {
    // Half a second either way covers the frames between the setting of a deadline and the reading
    // of Now(). The difference is taken in whole ticks before the conversion to double, so large
    // tick counts lose no digits.
    EXPECT_NEAR(static_cast<double>(actual - expected), 0.0, 0.5 * kSecond);
  }
  // The crate and the offer can be built straight onto the main canvas, so their tests need no
  // panel around them.
  engine::ui::RectTransform& Canvas() {
    return *engine::ui::RectTransform::Of(*engine::GameObject::FindWithTag("MainCanvas"));
  }
};

TEST(LabCountdownTest, CountdownsShowWholeHoursMinutesAndSecondsCuttingParts) {
  // Negative times count as zero and parts of a second are cut, so one tick short of a day reads
  // 23:59:59. Hours do not wrap into days: 30 hours and 61 seconds are 30 hours, 1 minute and 1
  // second.
  const std::map<Ticks, std::string> cases = {
      {0, "00:00:00"}, {-5, "00:00:00"}, {-5 * kSecond, "00:00:00"}, {kSecond - 1, "00:00:00"},
      {30 * kSecond, "00:00:30"}, {11 * kHour + 59 * TimeManager::TicksPerMinute + 5 * kSecond, "11:59:05"},
      {24 * kHour - 1, "23:59:59"}, {30 * kHour + 61 * kSecond, "30:01:01"}};
  for (const auto& [ticks, text] : cases) EXPECT_EQ(game::LabSupport::Countdown(ticks), text) << ticks;
}

TEST_F(LabRewardsTest, FreeCoinsCountDownFromFiveInAWindowOfADay) {
  lab.OpenPanel(ScreenIds::kLaborContainer);
  auto* panel = lab.ScreenOf<game::ContainerPanel>(ScreenIds::kLaborContainer);
  // Entry 0 pays coins and entry 1 tokens. Both are read below, so the assert has to stop the test
  // if one is absent.
  ASSERT_EQ(panel->freeItems.size(), 2u);
  FreeItem& coins = *panel->freeItems[0];
  FreeItem& tokens = *panel->freeItems[1];
  lab.t.Step();
  EXPECT_EQ(coins.counter->text(), "5/5");
  EXPECT_EQ(tokens.counter->text(), "3/3");
  EXPECT_FALSE(coins.timerObject->activeSelf());
  const int before = lab.data().coin();

  coins.GetItem();
  WatchVideo();
  // One of the five is used, so 4 remain, and this first reward sets the end of the window a day
  // ahead.
  EXPECT_EQ(lab.data().limitDailyFreeCoin, 4);
  ExpectNear(lab.data().freeCoinTime, TimeManager::Now() + 24 * kHour);
  EXPECT_EQ(lab.data().coin(), before + coins.RewardPiece());
  EXPECT_EQ(coins.counter->text(), "4/5");
  EXPECT_TRUE(coins.timerObject->activeSelf());
  EXPECT_EQ(coins.timer->text().substr(0, 3), "23:");
  lab.Settle();
  ASSERT_NE(lab.LastOpened(ScreenIds::kRewardPopup), nullptr);
  EXPECT_EQ(lab.LastOpened(ScreenIds::kRewardPopup)->Get<int>("type"), 1);
  EXPECT_EQ(tokens.counter->text(), "3/3") << "tokens keep their own allowance";
  // Kept for the comparison after the next four rewards: they use up the allowance, 4 - 4 = 0, but
  // must leave this end where it is.
  const Ticks windowEnd = lab.data().freeCoinTime;

  for (int i = 0; i < 4; ++i) {
    coins.GetItem();
    WatchVideo();
  }
  EXPECT_EQ(lab.data().limitDailyFreeCoin, 0);
  EXPECT_EQ(lab.data().freeCoinTime, windowEnd) << "only the first reward opens the window";
  const int afterFive = lab.data().coin();
  coins.GetItem();
  WatchVideo();
  EXPECT_EQ(lab.data().coin(), afterFive) << "the sixth tap does nothing";

  // The window was opened by the first reward, which already lies in the past, so a wait of
  // exactly 24 hours ends beyond it.
  Wait(24 * kHour);
  lab.t.Step();
  EXPECT_EQ(lab.data().limitDailyFreeCoin, 5);
  EXPECT_EQ(coins.counter->text(), "5/5");
  EXPECT_FALSE(coins.timerObject->activeSelf());
}

TEST_F(LabRewardsTest, AFreeTokenCountsFromThreeAndAnUnfinishedVideoPaysNothing) {
  lab.OpenPanel(ScreenIds::kLaborContainer);
  FreeItem& tokens = *lab.ScreenOf<game::ContainerPanel>(ScreenIds::kLaborContainer)->freeItems[1];
  tokens.GetItem();
  WatchVideo();
  EXPECT_EQ(lab.data().limitDailyFreeToken, 2);
  // The session starts without tokens, so the balance equals one reward.
  EXPECT_EQ(lab.data().reviveToken(), tokens.RewardPiece());
  lab.Settle();
  ASSERT_NE(lab.LastOpened(ScreenIds::kRewardPopup), nullptr);
  EXPECT_EQ(lab.LastOpened(ScreenIds::kRewardPopup)->Get<int>("type"), 2);
  // A skipped video must cost nothing as well as pay nothing: the allowance stays at 2 and the
  // balance at one reward.
  game::PluginManager::localVideos()->SetOutcome(game::LocalVideoAdAdapter::Outcome::Skip);
  tokens.GetItem();
  WatchVideo();
  EXPECT_EQ(lab.data().limitDailyFreeToken, 2);
  EXPECT_EQ(lab.data().reviveToken(), tokens.RewardPiece());
  // Two taken, then the day passes: the allowance is full again.
  Wait(24 * kHour + kSecond);
  lab.t.Step();
  EXPECT_EQ(lab.data().limitDailyFreeToken, 3);
}

TEST_F(LabRewardsTest, ARewardCardPaysItsKindAndALiquidOnlyUpToItsCapacity) {
  auto* holder = engine::ui::RectTransform::Create("Cards", &Canvas());
  auto* card = holder->gameObject().AddComponent<game::OnlineRewardItem>();
  struct Case {
    OnlineRewardType type;
    int amount;
    float greenBefore;
    int liquid;
    float liquidAfter;
  };
  const float cap = lab.data().LiquidCapacity(1);
  // The last two numbers of a case are the liquid to read and its expected level; ids do not
  // follow the order of the cases, red being 4, purple 5 and blue 2. Green covers the capacity: 0
  // + 5 gives 5, cap - 2 + 5 is cut to cap, and a full stock stays at cap.
  for (const Case& c : {Case{OnlineRewardType::GreenFluid, 5, 0, 1, 5}, Case{OnlineRewardType::GreenFluid, 5, cap - 2, 1, cap},
                        Case{OnlineRewardType::GreenFluid, 5, cap, 1, cap}, Case{OnlineRewardType::RedFluid, 3, 0, 4, 3},
                        Case{OnlineRewardType::PurpleFluid, 3, 0, 5, 3}, Case{OnlineRewardType::BlueFluid, 3, 0, 2, 3}}) {
    // The stocks are emptied for each case, so that an amount left by the one before cannot make
    // it pass; green then gets its starting level.
    for (int id = 1; id <= 5; ++id) lab.data().SetLiquidAmount(id, 0);
    lab.data().SetLiquidAmount(1, c.greenBefore);
    card->InitalizeReward(c.type, c.amount);
    card->GrantReward();
    EXPECT_FLOAT_EQ(lab.data().Liquid(c.liquid), c.liquidAfter) << static_cast<int>(c.type);
  }
  const int coins = lab.data().coin(), dna = lab.data().recipeSnippet(), tokens = lab.data().reviveToken();
  for (auto [type, amount] : {std::pair{OnlineRewardType::Coin, 30}, {OnlineRewardType::DNA, 4}, {OnlineRewardType::Token, 2}}) {
    // The same card serves again: InitalizeReward() sets type and amount anew before GrantReward()
    // pays them.
    card->InitalizeReward(type, amount);
    card->GrantReward();
  }
  EXPECT_EQ(lab.data().coin(), coins + 30);
  EXPECT_EQ(lab.data().recipeSnippet(), dna + 4);
  EXPECT_EQ(lab.data().reviveToken(), tokens + 2);
}

TEST_F(LabRewardsTest, TheCrateOpensForAVideoPaysLocksForADayAndDoublesOnce) {
  DailyRewardContainer* crate = DailyRewardContainer::Build(Canvas(), engine::Vec2(0));
  crate->rewards = {OnlineRewardType::Coin};  // one entry: index 0 is always drawn, a liquid
  lab.t.Step();
  EXPECT_TRUE(crate->containerAvailable) << "a new player's crate is open at once";
  EXPECT_EQ(crate->containerTimer->text(), game::LabSupport::Localized("ID_OPEN"));
  // With empty stocks the level afterwards can be compared directly with the amount drawn.
  for (int id = 1; id <= 5; ++id) lab.data().SetLiquidAmount(id, 0);
  crate->OpenContainer();
  WatchVideo();
  ASSERT_TRUE(crate->item);
  EXPECT_EQ(crate->item->initializedType, OnlineRewardType::GreenFluid);
  const int amount = crate->item->initializedAmount;
  // The range is half open: vialMin can be drawn, vialMax cannot.
  EXPECT_GE(amount, crate->vialMin);
  EXPECT_LT(amount, crate->vialMax);
  EXPECT_FLOAT_EQ(lab.data().Liquid(1), static_cast<float>(amount));
  EXPECT_TRUE(crate->containerOpen);
  EXPECT_TRUE(crate->rewardView->activeSelf());
  EXPECT_TRUE(crate->doubleReward->gameObject().activeSelf());
  ExpectNear(lab.data().nextOpening, TimeManager::Now() + DailyRewardContainer::kDay);

  crate->DoubleReward();
  // The button goes as soon as it is pressed, before the video has run, so the doubling is offered
  // only once per opening.
  EXPECT_FALSE(crate->doubleReward->gameObject().activeSelf());
  WatchVideo();
  // The drawn amount is paid a second time: with 3 drawn, say, the stock ends at 6 and the card
  // shows 6.
  EXPECT_FLOAT_EQ(lab.data().Liquid(1), static_cast<float>(2 * amount));
  EXPECT_EQ(crate->item->initializedAmount, 2 * amount);

  crate->CloseContainer();
  lab.t.Step();
  EXPECT_FALSE(crate->item);
  EXPECT_FALSE(crate->containerAvailable);
  EXPECT_EQ(crate->containerTimer->text().substr(0, 3), "23:");
  // nextOpening was set when the first video paid, so 24 hours from here lie beyond it.
  Wait(24 * kHour);
  lab.t.Step();
  EXPECT_TRUE(crate->containerAvailable);
}

TEST_F(LabRewardsTest, EveryOpeningPaysWhateverTheLengthOfTheRewardsList) {
  DailyRewardContainer* crate = DailyRewardContainer::Build(Canvas(), engine::Vec2(0));
  crate->rewards.assign(9, OnlineRewardType::DNA);  // the entries' values are not read
  std::map<OnlineRewardType, int> seen;
  // One round shows one kind of reward; thirty give the five kinds room to come up.
  for (int round = 0; round < 30; ++round) {
    // Zero lies in the past, so the crate is ready again without waiting a day.
    lab.data().nextOpening = 0;
    for (int id = 1; id <= 5; ++id) lab.data().SetLiquidAmount(id, 0);
    crate->OpenContainer();
    WatchVideo();
    // The assert ends the test at an unpaid round, because the next line reads through the item.
    ASSERT_TRUE(crate->item) << "round " << round << " paid nothing";
    ++seen[crate->item->initializedType];
    crate->CloseContainer();
  }
  EXPECT_EQ(seen.size(), 5u) << "the four liquids and coins";
  EXPECT_EQ(seen.count(OnlineRewardType::DNA), 0u);
  // With no rewards at all nothing is paid and the crate stays open.
  crate->rewards.clear();
  lab.data().nextOpening = 0;
  crate->OpenContainer();
  WatchVideo();
  EXPECT_FALSE(crate->item);
  // Still the 0 set above: the day's wait begins only with an opening that paid.
  EXPECT_EQ(lab.data().nextOpening, 0);
  crate->DoubleReward();
  WatchVideo();
  EXPECT_FALSE(crate->item) << "doubling nothing does nothing";
}

TEST_F(LabRewardsTest, OfflineTheCrateAndTheOfferOnlyTellThePlayer) {
  DailyRewardContainer* crate = DailyRewardContainer::Build(Canvas(), engine::Vec2(0, 200));
  game::RandomBlobTimer* offer = game::RandomBlobTimer::Build(Canvas(), engine::Vec2(0, -200));
  lab.t.Step();
  // The session goes offline only after a first frame online, so both widgets have to notice the
  // change.
  lab.online = false;
  crate->OpenContainer();
  lab.Settle();
  EXPECT_EQ(lab.manager->GetTopPopup(), ScreenIds::kMessagePopup);
  // The crate's message is closed first; otherwise the next check would find it again and pass
  // without one from the offer.
  lab.manager->CloseAllPopup(true);
  lab.Settle();
  offer->OnClick();
  lab.Settle();
  EXPECT_EQ(lab.manager->GetTopPopup(), ScreenIds::kMessagePopup);
  // Neither press started a wait, so the player loses nothing by trying offline.
  EXPECT_EQ(lab.data().nextOpening, 0);
  EXPECT_EQ(offer->cooldown, 0);
  EXPECT_FALSE(offer->button->IsInteractable()) << "offline the offer cannot be pressed even when its time has come";
}

TEST_F(LabRewardsTest, WithNoEmptyGlassTheOfferAsksForNoVideo) {
  game::RandomBlobTimer* offer = game::RandomBlobTimer::Build(Canvas(), engine::Vec2(0, -300));
  // firstEmpty is the function the offer asks for the glass to fill, -1 meaning none. Replacing it
  // spares the test real glasses.
  offer->firstEmpty = [] { return -1; };
  lab.t.Step();
  offer->OnClick();
  lab.t.Step(3);
  // These checks follow the steps a press could have set off: the video, the event, the cooldown
  // and the change to the lab.
  EXPECT_FALSE(game::PluginManager::localVideos()->isPlaying());
  EXPECT_TRUE(lab_testing::EventsWith("RandomBlob").empty());
  EXPECT_EQ(offer->cooldown, 0);
  EXPECT_NE(lab.manager->CurrentPanel(), ScreenIds::kLaborPanel);
}

TEST_F(LabRewardsTest, TheRandomBlobOfferPutsATrialIntoTheFirstEmptyGlassAndPausesTwoMinutes) {
  // The container is opened first so that there is a carousel for Current() to return and for the
  // offer to select glass 1 in.
  lab.OpenPanel(ScreenIds::kLaborContainer);
  game::BlobHolderManager* carousel = game::BlobHolderManager::Current();
  game::RandomBlobTimer* offer = game::RandomBlobTimer::Build(Canvas(), engine::Vec2(0, -300));
  offer->firstEmpty = [] { return 1; };
  lab.t.Step();
  EXPECT_TRUE(offer->buttonAvailable);
  EXPECT_TRUE(offer->shine->activeSelf());
  offer->OnClick();
  WatchVideo();
  ASSERT_NE(carousel->SelectedGlass(), nullptr);
  EXPECT_EQ(carousel->SelectedGlass()->RecordIndex(), 1);
  ExpectNear(offer->cooldown, TimeManager::Now() + 2 * TimeManager::TicksPerMinute);
  // The cooldown is also saved under its key, so it does not depend on this offer object staying
  // alive.
  EXPECT_EQ(game::ProtectedPlayerPrefs::GetLong(game::RandomBlobTimer::kCooldownKey, 0), offer->cooldown);
  EXPECT_EQ(lab.manager->CurrentPanel(), ScreenIds::kLaborPanel);
  lab.t.Step();
  // A moment of the two minutes has gone and the part of a second is cut, so the text reads 1:59
  // and not 2:00.
  EXPECT_EQ(offer->containerTimer->text(), "00:01:59");
  EXPECT_FALSE(offer->shine->activeSelf());
  // One hundred frames of 1/20 s give the lab time to make the blob before the glass is read.
  lab.t.StepSeconds(5, 1.0 / 20);
  EXPECT_TRUE(lab.Glass(1).trialBlob);
  EXPECT_GE(lab.Glass(1).recipeId, 1);
  Wait(2 * TimeManager::TicksPerMinute);
  lab.t.Step();
  EXPECT_TRUE(offer->buttonAvailable);
}

}  // namespace
