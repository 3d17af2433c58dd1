/*
 * Drives the rating popup through a menu session and checks what a chosen score leads to: how many
 * stars light, whether the answer is stored, whether the popup stays and whether the store page is
 * asked for. Each test opens the popup through the manager, acts on it by taps or direct calls,
 * and settles the session before looking at the result. The store page is recognised by the line
 * it leaves in the engine log.
 */
#include <gtest/gtest.h>

#include "game/menus/review_popup_controller.h"
#include "game/player/player_data.h"
#include "menu_fixture.h"

using namespace menu_testing;
using game::ReviewPopupController;

namespace {

struct ReviewTest : testing::Test, MenuSession {
  ReviewTest() : MenuSession(Offscreen()) {}
  ReviewPopupController* Popup() { return ScreenOf<ReviewPopupController>(ReviewPopupController::kId); }
  ReviewPopupController* Open() {
    manager->OpenPopup(ReviewPopupController::kId);
    Settle();
    return Popup();
  }
  // A popup that cannot be found counts as not shown, just like one whose object is inactive.
  bool Shown() { return Popup() && Popup()->gameObject().activeInHierarchy(); }
  int Gold() {
    int lit = 0;
    for (const auto& star : Popup()->checkedStars) lit += star && star->activeInHierarchy();
    return lit;
  }
  static constexpr const char* kStoreWebPage =
      "Open URL: https://play.google.com/store/apps/details?id=com.kelvaron.games";
};

TEST_F(ReviewTest, ATappedStarLightsThatManyAndAllowsTheRating) {
  ReviewPopupController* popup = Open();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(Gold(), 0);
  EXPECT_FALSE(popup->rateButton->interactable()) << "nothing to send before a star is chosen";
  TapOn(*t.Find("Star4"));
  EXPECT_EQ(Gold(), 4);
  EXPECT_EQ(popup->starCount, 4);
  EXPECT_TRUE(popup->rateButton->interactable());
  TapOn(*t.Find("Star2"));
  EXPECT_EQ(Gold(), 2);
  EXPECT_EQ(popup->starCount, 2);
}

// What each score does: a low one says thanks and closes, a high one goes
// to the store page and waits there; anything else does nothing.
TEST_F(ReviewTest, TheScoreDecidesBetweenThanksAndTheStorePage) {
  struct Case {
    int score;
    bool suppressed, stillShown, store;
  } cases[] = {{0, false, true, false}, {1, true, false, false}, {3, true, false, false},
               {4, true, true, true},   {5, true, true, true},   {6, false, true, false}};
  for (const Case& c : cases) {
    data().rateItSupressed = false;
    ReviewPopupController* popup = Open();
    ASSERT_NE(popup, nullptr);
    // The field is written directly instead of tapping a star, so that 0 and 6, outside the scores
    // 1 to 5, can be tried too.
    popup->starCount = c.score;
    // The log grows over the rounds, so the search starts at its present length; otherwise the
    // store line of score 5 would also count for score 6.
    const std::size_t logged = t.logLines().size();
    popup->Rate();
    Settle();
    EXPECT_EQ(data().rateItSupressed, c.suppressed) << c.score;
    EXPECT_EQ(Shown(), c.stillShown) << c.score;
    bool store = false;
    for (std::size_t i = logged; i < t.logLines().size(); ++i) store |= t.logLines()[i].find(kStoreWebPage) != std::string::npos;
    EXPECT_EQ(store, c.store) << c.score;
    manager->ClosePopup(ReviewPopupController::kId);
    Settle();
  }
}

TEST_F(ReviewTest, ComingBackFromTheStorePageClosesIt) {
  Open()->SetStar(5);
  Popup()->Rate();
  Settle();
  ASSERT_TRUE(Shown());
  // Pausing stands for the app going behind the store page and resuming for the player's return;
  // only the second may close the popup.
  t.engine().SetPaused(true);
  Settle();
  EXPECT_TRUE(Shown()) << "it waits while the store page is in front";
  t.engine().SetPaused(false);
  Settle();
  EXPECT_FALSE(Shown());
}

TEST_F(ReviewTest, AnAnswerIsKeptAcrossARestart) {
  Open()->DontAskAgain();
  Settle();
  EXPECT_FALSE(Shown());
  // The profile is read back in, so that the flag checked next comes from storage and not from
  // memory.
  ASSERT_TRUE(profile->Load());
  EXPECT_TRUE(data().rateItSupressed) << "the answer was saved with the profile";
}

}  // namespace
