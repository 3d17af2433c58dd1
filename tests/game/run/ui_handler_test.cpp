/*
 * Checks the run display's text and star helpers with plain values, mostly at the edges of their
 * ranges; no engine is started.
 */
#include <gtest/gtest.h>

#include "game/level/game_state_controller.h"
#include "game/run/ui_handler.h"

using game::UIHandler;

namespace {

// The last two digits decide: 11, 12, 13 and 111 take "th" despite their last digit, while 21 and
// 101 follow it.
TEST(UIHandlerTest, OrdinalsReadAsEnglishWritesThem) {
  const std::pair<int, const char*> cases[] = {{1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},
                                               {11, "11th"}, {12, "12th"}, {13, "13th"}, {21, "21st"},
                                               {22, "22nd"}, {23, "23rd"}, {111, "111th"}, {101, "101st"}};
  for (const auto& [n, text] : cases) EXPECT_EQ(UIHandler::Ordinal(n), text) << n;
}

// The keys change after 10 and after 20, and zero tries have none. TryText puts the ordinal before
// the text when the flag is false, and fills the bare number into the mark when it is true.
TEST(UIHandlerTest, TheTryLineByRangeAndLanguage) {
  EXPECT_STREQ(UIHandler::TryRangeKey(0), "");
  EXPECT_STREQ(UIHandler::TryRangeKey(1), "ID_ONE_TEN");
  EXPECT_STREQ(UIHandler::TryRangeKey(10), "ID_ONE_TEN");
  EXPECT_STREQ(UIHandler::TryRangeKey(11), "ID_ELEVEN_TWENTY");
  EXPECT_STREQ(UIHandler::TryRangeKey(20), "ID_ELEVEN_TWENTY");
  EXPECT_STREQ(UIHandler::TryRangeKey(21), "ID_MORE_TWENTY");
  EXPECT_EQ(UIHandler::TryText(21, false, " try"), "21st try");
  EXPECT_EQ(UIHandler::TryText(4, true, "第{0}次尝试"), "第4次尝试");
  EXPECT_EQ(UIHandler::Format("{0} and {0}", "7"), "7 and 7");
  EXPECT_EQ(UIHandler::Format("none", "7"), "none");
  EXPECT_EQ(UIHandler::Format("{0}", "{0}"), "{0}") << "a value holding the mark is not read again";
}

// The bars show the stars the run would be saved with, at every count of
// every level size, and none before the first platform.
TEST(UIHandlerTest, TheStarsShownAreTheStarsSaved) {
  // A level without platforms skips the inner loop and checks only the zero.
  for (int n = 0; n <= 12; ++n) {
    EXPECT_EQ(UIHandler::StarsShown(0, n), 0) << n;
    for (int p = 1; p <= n; ++p) {
      EXPECT_EQ(UIHandler::StarsShown(p, n), game::GameStateController::StarsForRun(p, n)) << p << " of " << n;
    }
  }
  // Fixed counts pin the rule itself, as the loop above would also pass if both functions were
  // wrong in the same way.
  EXPECT_EQ(UIHandler::StarsShown(7, 10), 2) << "star 2 at the count that fills its bar";
  EXPECT_EQ(UIHandler::StarsShown(1, 2), 2);
  EXPECT_EQ(UIHandler::StarsShown(1, 1), 3);
}

}  // namespace
