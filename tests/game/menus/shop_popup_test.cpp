/*
 * Runs the shop popup inside a menu session and checks its purchases, video rewards, pages and
 * hold on game time. A test sets up the profile, opens the shop on one page with a value table,
 * taps a card's button, settles, and then compares coins, tokens, liquids and the popups shown.
 * The helpers reach a card by page name and card name below the shop's object, so the panel must
 * be loaded before they are used. Opening sets the time scale to 0 and closing restores it, which
 * is why tests that leave the shop open close it before the next round.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/time.h"
#include "game/menus/shop_item.h"
#include "game/menus/shop_popup_layout.h"
#include "game/menus/shop_popup_panel.h"
#include "game/player/config_database.h"
#include "game/services/local_video_ad_adapter.h"
#include "menu_fixture.h"

using namespace menu_testing;
using game::ShopPopupPanel;
using game::ShopPopupType;
using L = game::ShopPopupLayout;

namespace {

// Kept apart from the test framework's base class, so that a plain test can build sessions itself:
// two in a row on one data folder to imitate a restart, or one without a connection.
struct ShopSession : MenuSession {
  explicit ShopSession(testing_support::TestEngine::Options options = {}, bool online = true)
      : MenuSession(std::move(options), online) {}

  ShopPopupPanel* Shop() { return ScreenOf<ShopPopupPanel>(ShopPopupPanel::kId); }
  // The page travels in the same table as the caller's extra values. The table is taken by value,
  // so adding the page entry and moving it on leaves the caller's case data unchanged for its next
  // round.
  void Open(ShopPopupType page, game::ValueTable extra = {}, int frames = 40) {
    extra.Set(ShopPopupPanel::kTypeEntry, static_cast<int>(page));
    manager->OpenPopup(ShopPopupPanel::kId, std::move(extra));
    Settle(frames);
  }
  void Close() {
    Shop()->ClosePopup();
    Settle();
  }
  // Looks for the card only below its page, because the same card name can occur on two pages:
  // FreeToken is on both the token page and the coin page. Gives null when either the page or the
  // card is missing.
  engine::GameObject* CardObject(const std::string& page, const std::string& card) {
    engine::GameObject* pageObject = Child(Shop()->gameObject(), page);
    return pageObject ? Child(*pageObject, card) : nullptr;
  }
  game::ShopItem* Card(const std::string& page, const std::string& card) {
    engine::GameObject* object = CardObject(page, card);
    return object ? object->GetComponent<game::ShopItem>() : nullptr;
  }
  /// A card's buy or video button.
  engine::GameObject* Button(const std::string& page, const std::string& card, const char* button = "BuyButton") {
    engine::GameObject* object = CardObject(page, card);
    return object ? Child(*object, button) : nullptr;
  }
  /// Taps the free token card's video button and waits for the video to end
  /// and the screens to settle; the reward shown is closed.
  void WatchTokenVideo() {
    TapOn(*Button("TokenPage", "FreeToken", "VideoButton"));
    // The extra 0.2 seconds carry the clock past the end of the video, so that its outcome is in
    // before the screens settle.
    t.StepSeconds(game::PluginManager::localVideos()->videoSeconds + 0.2);
    Settle();
    CloseReward();
  }
  void CloseReward() {
    manager->ClosePopup(game::ScreenIds::kRewardPopup);
    Settle();
  }
};

struct ShopTest : testing::Test, ShopSession {};

// Each coin card, with exactly its price and with one coin less: paid, it
// grants its reward and closes the shop; short, it takes and grants nothing
// and the shop opens again on its coin page.
TEST_F(ShopTest, BuyingEachCardWithEnoughAndWithTooFewCoins) {
  struct Case {
    ShopPopupType page;
    const char* pageName;
    const char* card;
    game::ValueTable extra;
    int cost;
    int tokens;                 // revive tokens granted
    std::vector<int> filled;    // liquids filled up
    std::optional<int> gate;    // the gate opened
    std::optional<int> reward;  // the "type" of the "Reward Popup" shown
  };
  // Expected results follow from the row. The first liquid row names liquids 1, 3 and 5 and so
  // costs three times the price per liquid and fills just those; the second names only liquid 2,
  // yet has one fixed price and fills all five.
  const std::vector<Case> cases = {
      {ShopPopupType::reviveTokken, "TokenPage", "Token", {}, L::kTokenPrice, 1, {}, {}, 2},
      {ShopPopupType::reviveTokken, "TokenPage", "TokenPack", {}, L::kTokenPackPrice, L::kTokenPackSize, {}, {}, 2},
      {ShopPopupType::vialPopup, "LiquidPage", "Refill", {{ShopPopupPanel::kInfoEntry, std::vector<int>{1, 3, 5}}},
       3 * L::kRefillPricePerLiquid, 0, {1, 3, 5}, {}, {}},
      {ShopPopupType::vialPopup, "LiquidPage", "FillAll", {{ShopPopupPanel::kInfoEntry, std::vector<int>{2}}},
       L::kFillAllPrice, 0, {1, 2, 3, 4, 5}, {}, {}},
      {ShopPopupType::gate, "GatePage", "Gate", {{ShopPopupPanel::kInfoEntry, 4}}, L::kGatePrice, 0, {}, 4, {}},
  };
  std::vector<int> gates;
  // The result is not used: the call is there so that Shop() finds a panel on the next line,
  // before the first opening.
  manager->GetLoadedPopupWithId(ShopPopupPanel::kId);
  // The connection lives as long as the loop, so a gate purchase always has a listener here;
  // without one the gate card sells nothing, as the next test shows.
  engine::ScopedConnection gateBought = Shop()->GateBought().Add([&](int gate) { gates.push_back(gate); });
  for (const Case& c : cases) {
    for (bool enough : {true, false}) {
      SCOPED_TRACE(std::string(c.card) + (enough ? " with enough coins" : " one coin short"));
      // Everything a purchase can change is put back to a known state, since the profile is shared
      // by all rounds and the previous one may have filled liquids or granted tokens.
      for (int id = 1; id <= 5; ++id) profile->SetLiquid(id, 0);
      data().SetReviveToken(0);
      data().SetCoin(enough ? c.cost : c.cost - 1);
      gates.clear();
      rewardPopups.clear();
      Open(c.page, c.extra);
      ASSERT_TRUE(IsShown(c.pageName));
      EXPECT_EQ(Card(c.pageName, c.card)->Cost(), c.cost);
      TapOn(*Button(c.pageName, c.card));
      Settle();

      std::vector<float> filled(5, 0);
      // Liquid ids start at 1 and the vector at 0, so liquid 3 is expected at index 2, filled to
      // its own capacity.
      for (int id : c.filled) filled[static_cast<std::size_t>(id - 1)] = data().LiquidCapacity(id);
      // Paid, exactly the cost is gone and 0 is left; one coin short, the balance stays at cost
      // minus 1, which shows that no part payment is taken.
      EXPECT_EQ(data().coin(), enough ? 0 : c.cost - 1);
      EXPECT_EQ(data().reviveToken(), enough ? c.tokens : 0);
      EXPECT_EQ(Liquids(), enough ? filled : std::vector<float>(5, 0));
      EXPECT_EQ(gates, enough && c.gate ? std::vector<int>{*c.gate} : std::vector<int>{});
      // This one must stop the test on failure, because the next line reads the first entry.
      ASSERT_EQ(rewardPopups.size(), enough && c.reward ? 1u : 0u);
      if (enough && c.reward) EXPECT_EQ(rewardPopups[0]->Get<int>("type"), c.reward);
      EXPECT_EQ(IsShown(ShopPopupPanel::kId), !enough);
      CloseReward();
      if (!enough) {
        EXPECT_TRUE(IsShown("CoinPage")) << "short of coins, the shop shows where to get more";
        EXPECT_FALSE(IsShown(c.pageName));
        Close();
      }
    }
  }
}

TEST_F(ShopTest, AGateIsNotSoldWithoutAMapToOpenIt) {
  data().SetCoin(L::kGatePrice);
  Open(ShopPopupType::gate, {{ShopPopupPanel::kInfoEntry, 1}});
  // No listener is attached to the gate event in this test, so the purchase has to be refused
  // before any coin is taken.
  TapOn(*Button("GatePage", "Gate"));
  Settle();
  EXPECT_EQ(data().coin(), L::kGatePrice);
  EXPECT_TRUE(t.LogContains("no gate to open here"));
}

TEST_F(ShopTest, ARecipeIsBoughtWithDnaOnlyWhenThereIsEnough) {
  game::Recipe& recipe = config->mRepices.at(2);
  // The recipe starts with no fragments, so that owning it afterwards can only come from the
  // purchase. The short round runs first and must leave it that way for the paid one.
  recipe.SetActualRecipeFramgnet(0);
  const int price = recipe.maxRecipeSnippet;
  for (bool enough : {false, true}) {
    SCOPED_TRACE(enough ? "enough DNA" : "one short");
    data().SetRecipeSnippet(enough ? price : price - 1);
    Open(ShopPopupType::recipe, {{ShopPopupPanel::kInfoEntry, 2}, {ShopPopupPanel::kPriceEntry, price}});
    int refreshes = 0;
    // Made anew in each round, and declared after the counter it refers to, so it is disconnected
    // before the counter goes away.
    engine::ScopedConnection book = Shop()->AdditionalFunctions().Add([&] { ++refreshes; });
    EXPECT_EQ(Card("RecipePage", "Recipe")->priceText->text(), std::to_string(price));
    TapOn(*Button("RecipePage", "Recipe"));
    Settle();
    EXPECT_EQ(recipe.Owned(), enough);
    EXPECT_EQ(data().recipeSnippet(), enough ? 0 : price - 1);
    EXPECT_EQ(IsShown(ShopPopupPanel::kId), !enough);
    // Bought, the book's refresh ran once and was dropped; short, it stays.
    EXPECT_EQ(refreshes, enough ? 1 : 0);
    // Runs whatever refresh is still attached. After the short round the count goes from 0 to 1;
    // after the purchase it stays at 1, so both rounds expect the same number.
    Shop()->SetAdditionalInfo(2);
    EXPECT_EQ(refreshes, 1);
    if (!enough) Close();
  }
}

// Three free tokens a window; a fourth video is not even asked for until the
// window of the game clock has ended, and a restart changes nothing.
TEST(ShopVideoTest, FreeTokensAreGrantedThreeTimesPerDayOnTheGameClock) {
  testing_support::TempDir folder("shop-video");
  testing_support::TestEngine::Options options;
  options.dataDir = folder.path();
  game::TimeManager::Ticks windowEnd = 0;
  {
    // The inner block ends this session before the next one starts on the same folder, so the
    // second can only know what the first one stored.
    ShopSession s(options);
    for (int i = 1; i <= game::ShopItem::kDailyFreeTokens; ++i) {
      SCOPED_TRACE(i);
      s.Open(ShopPopupType::reviveTokken);
      // The counter is read before the video of this round: 3/3 at the first opening, 2/3 at the
      // second and 1/3 at the third.
      EXPECT_EQ(s.Card("TokenPage", "FreeToken")->limitCounter->text(), std::to_string(4 - i) + "/3");
      s.WatchTokenVideo();
      EXPECT_EQ(s.data().reviveToken(), i);
      EXPECT_FALSE(s.IsShown(ShopPopupPanel::kId)) << "the grant closes the shop";
      EXPECT_EQ(static_cast<int>(s.rewardPopups.size()), i);
    }
    // The window opened at the first grant, a few seconds into the session.
    windowEnd = s.data().freeTokenTime;
    // The end lies more than one window after the device start because the first video took some
    // time, but by less than a minute, so later grants did not push it further.
    EXPECT_GT(windowEnd - player_testing::kDeviceStart, game::ShopItem::kWindow);
    EXPECT_LT(windowEnd - player_testing::kDeviceStart, game::ShopItem::kWindow + game::TimeManager::TicksPerMinute);
  }
  {
    ShopSession s(options);
    EXPECT_EQ(s.data().reviveToken(), 3);
    s.Open(ShopPopupType::reviveTokken);
    EXPECT_EQ(s.Card("TokenPage", "FreeToken")->limitCounter->text(), "0/3");
    EXPECT_TRUE(s.Card("TokenPage", "FreeToken")->timer->gameObject().activeInHierarchy());
    s.WatchTokenVideo();
    EXPECT_EQ(s.data().reviveToken(), 3) << "the allowance is spent for this window";
    EXPECT_TRUE(s.IsShown(ShopPopupPanel::kId));
    EXPECT_EQ(engine::Time::timeScale(), 0) << "the shop still holds the game";
    s.Close();

    // A day later on the game clock the allowance is whole again.
    game::TimeManager::SetDeviceClock([windowEnd] { return windowEnd + game::TimeManager::TicksPerMinute; });
    game::TimeManager::Initialize();
    s.Open(ShopPopupType::reviveTokken);
    EXPECT_EQ(s.Card("TokenPage", "FreeToken")->limitCounter->text(), "3/3");
    s.WatchTokenVideo();
    // Three tokens from the first session plus one; the allowance went back to 3 and this video
    // took one, leaving 2.
    EXPECT_EQ(s.data().reviveToken(), 4);
    EXPECT_EQ(s.data().limitDailyFreeToken, 2);
  }
}

TEST_F(ShopTest, AVideoNotWatchedToTheEndGrantsNothingAndTheGameStaysHeld) {
  game::PluginManager::localVideos()->SetOutcome(game::LocalVideoAdAdapter::Outcome::Skip);
  Open(ShopPopupType::reviveTokken);
  // Waits the full length of the video although it is skipped, so a late grant would be noticed as
  // well.
  WatchTokenVideo();
  EXPECT_EQ(data().reviveToken(), 0);
  EXPECT_EQ(data().limitDailyFreeToken, 3);
  EXPECT_TRUE(IsShown(ShopPopupPanel::kId));
  EXPECT_EQ(engine::Time::timeScale(), 0);
}

TEST(ShopOfflineTest, WithoutAConnectionTheVideoButtonsRest) {
  ShopSession s({}, false);
  s.Open(ShopPopupType::coin);
  for (const char* card : {"FreeCoins", "FreeToken"}) {
    SCOPED_TRACE(card);
    EXPECT_FALSE(s.Card("CoinPage", card)->VideoButton->interactable());
  }
}

TEST_F(ShopTest, ClosingGivesBackTheTimeScaleItFound) {
  // A found scale of 0 shows that closing restores the earlier value instead of setting it to 1.
  // The scale has to be set before opening, since that is the moment the shop finds it.
  for (float found : {1.0f, 0.5f, 0.0f}) {
    SCOPED_TRACE(found);
    engine::Time::SetTimeScale(found);
    Open(ShopPopupType::coin);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    Close();
    EXPECT_EQ(engine::Time::timeScale(), found);
    EXPECT_TRUE(data().returnedFromShop);
  }
}

TEST_F(ShopTest, TheProfileOpensTheCoinPageWhenShortAndTheLiquidPageForOneLiquid) {
  data().SetCoin(5);
  // With 5 coins the call for 10 fails and opens the shop by itself; nothing in this test opens
  // the coin page.
  EXPECT_FALSE(profile->UseCoin(10));
  Settle();
  EXPECT_TRUE(IsShown("CoinPage"));
  Close();

  profile->OpenVialShop(4);
  Settle();
  ASSERT_TRUE(IsShown("LiquidPage"));
  EXPECT_EQ(Shop()->InfoLiquids(), std::vector<int>{4});
  EXPECT_EQ(Card("LiquidPage", "Refill")->Cost(), L::kRefillPricePerLiquid);
  std::vector<std::string> drops;
  for (const char* drop : {"Drop1", "Drop2", "Drop3", "Drop4", "Drop5"}) {
    if (IsShown(drop)) drops.push_back(drop);
  }
  EXPECT_EQ(drops, std::vector<std::string>{"Drop4"}) << "only the red drop";
  // An opening without "info" keeps the liquids of the last one.
  Close();
  Open(ShopPopupType::vialPopup);
  EXPECT_EQ(Shop()->InfoLiquids(), std::vector<int>{4});
}

struct ShopScreenshotTest : testing::TestWithParam<std::pair<game::SystemLanguage, std::string>>, ShopSession {
  ShopScreenshotTest() : ShopSession(Offscreen()) {}
};

TEST_P(ShopScreenshotTest, EveryPage) {
  // Without a window there is nothing to draw into, so the test is skipped and not failed.
  if (!t.engine().window()) GTEST_SKIP() << "no offscreen GL here";
  const auto& [language, name] = GetParam();
  ASSERT_TRUE(game::LocalizationManager::Instance()->SetLanguage(language));
  data().SetCoin(1250);
  data().SetReviveToken(2);
  // One video left and a window ending five hours after the device start give the token page a
  // counter and a time that are the same on every run.
  data().limitDailyFreeToken = 1;
  data().freeTokenTime = player_testing::kDeviceStart + 5 * game::TimeManager::TicksPerHour;
  struct Page {
    ShopPopupType type;
    const char* file;
    game::ValueTable extra;
  };
  const std::vector<Page> pages = {
      {ShopPopupType::coin, "coins", {}},
      {ShopPopupType::reviveTokken, "tokens", {}},
      {ShopPopupType::vialPopup, "liquids", {{ShopPopupPanel::kInfoEntry, std::vector<int>{1, 3, 5}}}},
      {ShopPopupType::gate, "gate", {{ShopPopupPanel::kInfoEntry, 2}}},
      {ShopPopupType::recipe, "recipe", {{ShopPopupPanel::kInfoEntry, 1}, {ShopPopupPanel::kPriceEntry, 12}}},
  };
  for (const Page& page : pages) {
    SCOPED_TRACE(page.file);
    Open(page.type, page.extra, 20);
    // Every text on the page is in this language.
    for (auto* text : Shop()->gameObject().GetComponentsInChildren<engine::ui::Text>()) {
      EXPECT_EQ(text->text().find("not found"), std::string::npos) << text->text();
    }
    Screenshot("shop_" + std::string(page.file) + "_" + name + ".png");
    Shop()->ClosePopup();
    Settle(20);
  }
}

// The second half of each pair names the test and also ends the screenshot's file name, so it has
// to be different for each language.
INSTANTIATE_TEST_SUITE_P(Languages, ShopScreenshotTest, testing::ValuesIn(Languages()),
                         [](const auto& info) { return info.param.second; });

}  // namespace
