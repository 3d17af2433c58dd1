/*
 * Opens the daily gift popup at chosen moments of the game clock and compares what the player owns
 * before and after. PremiumSession empties the counted goods, so Wealth reads as the sum of the
 * packs granted so far. The grant happens on opening and sets the date of the next one; opening
 * again before that date shows the cards and the wait, but pays nothing.
 */
#include <gtest/gtest.h>

#include "game/menus/premium_popup_controller.h"
#include "menu_fixture.h"

using namespace menu_testing;
using game::OnlineRewardType;
using game::PremiumPopupController;

namespace {

struct PremiumSession : MenuSession {
  explicit PremiumSession(testing_support::TestEngine::Options options = {}) : MenuSession(std::move(options)) {
    // Liquids, coins and snippets start from zero in each session, even on an old data folder.
    // Revive tokens stay as loaded, which lets the restart test tell a saved grant from a new one.
    for (int id = 1; id <= 5; ++id) profile->SetLiquid(id, 0);
    data().SetCoin(0);
    data().SetRecipeSnippet(0);
  }
  PremiumPopupController* Popup() { return ScreenOf<PremiumPopupController>(PremiumPopupController::kId); }
  void Open() {
    manager->OpenPopup(PremiumPopupController::kId);
    Settle();
  }
  void Close() {
    Popup()->Close();
    Settle();
  }
  int ShownCards() {
    int shown = 0;
    for (auto& card : Popup()->rewards) shown += card && card->activeInHierarchy() ? 1 : 0;
    return shown;
  }
  /// Coins, DNA, tokens and the green and blue liquids, as the pack grants them.
  std::vector<int> Wealth() {
    return {data().coin(), data().recipeSnippet(), data().reviveToken(), static_cast<int>(data().Liquid(1)),
            static_cast<int>(data().Liquid(2))};
  }
  /// The game clock a day and a minute on.
  void NextDay() {
    // The reward date already lies a day after the last grant, so one more minute passes it. The
    // lambda keeps its own copy of the moment, and the device clock then stands still there.
    const game::TimeManager::Ticks next = data().premiumMembershipRewardDate + game::TimeManager::TicksPerMinute;
    game::TimeManager::SetDeviceClock([next] { return next; });
    game::TimeManager::Initialize();
  }
};

struct PremiumTest : testing::Test, PremiumSession {};

const std::vector<int> kOnePack = {200, 5, 1, 10, 10};
const std::vector<int> kTwoPacks = {400, 10, 2, 20, 20};

TEST_F(PremiumTest, TheGiftIsGrantedOnceADayOfTheGameClock) {
  Open();
  EXPECT_EQ(Wealth(), kOnePack);
  EXPECT_EQ(ShownCards(), 5);
  // The bound lies slightly below a full day, because the clock may have moved on since the grant.
  EXPECT_GE(data().premiumMembershipRewardDate, game::TimeManager::Now() + PremiumPopupController::kDay - 10'000'000);
  Close();
  // The same day: the same cards, nothing more.
  Open();
  EXPECT_EQ(Wealth(), kOnePack);
  EXPECT_EQ(ShownCards(), 5);
  EXPECT_NE(Popup()->statusText->text().find(":"), std::string::npos) << "it says when the next one comes";
  Popup()->Open();
  EXPECT_EQ(Wealth(), kOnePack) << "asked again the same day, it grants nothing";
  Close();
  // The next day: one new pack, and the first one is not granted again.
  NextDay();
  Open();
  EXPECT_EQ(Wealth(), kTwoPacks);
  EXPECT_EQ(ShownCards(), 5);
  // The second day adds five cards to the first five. All ten stay in the list, but just the five
  // new ones are shown.
  EXPECT_EQ(Popup()->instantiatedRewards.size(), 10u);
}

TEST(PremiumRestartTest, ARestartTheSameDayGrantsNothing) {
  testing_support::TempDir folder("premium");
  testing_support::TestEngine::Options options;
  options.dataDir = folder.path();
  {
    PremiumSession s(options);
    s.Open();
    EXPECT_EQ(s.Wealth(), kOnePack);
    // Gone before its close button was pressed: the grant is saved anyway.
  }
  PremiumSession s(options);
  s.Open();
  EXPECT_EQ(s.data().coin(), 0) << "the new session starts from no coins";
  // A second grant would make this 2, and a lost save would make it 0.
  EXPECT_EQ(s.data().reviveToken(), 1) << "what was granted stayed, and nothing was added";
}

TEST_F(PremiumTest, AnEmptyPoolOrPackShowsAndGrantsNothingButStillSaves) {
  // The popup is loaded ahead of its opening, because the pool has to be replaced before the grant
  // draws from it.
  manager->GetLoadedPopupWithId(PremiumPopupController::kId);
  for (bool noPacks : {true, false}) {
    SCOPED_TRACE(noPacks ? "no packs" : "an empty pack");
    Popup()->rewardPool = noPacks ? std::vector<game::PremiumRewardPack>{}
                                  : std::vector<game::PremiumRewardPack>{{{}, 1}};
    data().SetCoin(77);  // not saved yet
    // A date of 0 makes the gift due, so the opening takes the granting path and not the waiting
    // one.
    data().premiumMembershipRewardDate = 0;
    Open();
    EXPECT_EQ(ShownCards(), 0);
    EXPECT_EQ(data().coin(), 77);
    // Load overwrites the data in memory, so the 77 coins checked next must have reached the
    // store.
    ASSERT_TRUE(profile->Load());
    EXPECT_EQ(data().coin(), 77) << "the opening saved the profile";
    Close();
  }
}

struct PremiumScreenshotTest : testing::TestWithParam<std::pair<game::SystemLanguage, std::string>>, PremiumSession {
  PremiumScreenshotTest() : PremiumSession(Offscreen()) {}
};

TEST_P(PremiumScreenshotTest, TheDaysGiftAndTheWait) {
  if (!t.engine().window()) GTEST_SKIP() << "no offscreen GL here";
  const auto& [language, name] = GetParam();
  ASSERT_TRUE(game::LocalizationManager::Instance()->SetLanguage(language));
  manager->OpenPopup(PremiumPopupController::kId);
  Settle(20);
  Screenshot("premium_gift_" + name + ".png");
  Popup()->Close();
  Settle(20);
  // This second opening falls on the same day, so the picture shows the wait for the next gift.
  manager->OpenPopup(PremiumPopupController::kId);
  Settle(20);
  Screenshot("premium_wait_" + name + ".png");
}

INSTANTIATE_TEST_SUITE_P(Languages, PremiumScreenshotTest, testing::ValuesIn(Languages()),
                         [](const auto& info) { return info.param.second; });

}  // namespace
