/*
 * Tests how popups share the screen: a request opens at once if its layer is above the top
 * popup's, and otherwise waits in a queue that is tried again after a close. The fixture starts on
 * panel A with popups of known layers, and each test opens and closes them, settles the engine,
 * and reads the open list, the queue, the buttons and the recorded calls. The sorting test uses
 * its own fixtures, since it needs other layers and checks the shared order counter from its
 * starting value.
 */
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "game/foundation/gui_panel_manager.h"
#include "screen_fixture.h"

using namespace screen_test;
using game::GuiPanelManager;
using Calls = std::vector<std::string>;

namespace {

class PopupTest : public ::testing::Test, public ScreenFixture {
 protected:
  // Ends with A open and the record empty, so the call lists in the tests hold popup activity
  // alone. R equals P and U equals T to exercise ties.
  void SetUp() override {
    Panel("A");
    // Popups by layer: P 5, Q 3, R 5, S 7, T 4, U 4.
    for (auto [id, layer] : std::vector<std::pair<std::string, int>>{{"P", 5}, {"Q", 3}, {"R", 5}, {"S", 7}, {"T", 4}, {"U", 4}}) {
      Popup(id, layer);
    }
    m = Manager("A");
    Settle();
    TakeCalls();
  }
  // Looks at the first button only, as a sample for the whole screen. The id may name a panel or a
  // popup.
  bool ButtonsOn(const std::string& id) {
    game::GuiPanel* screen = ScreenOf<game::GuiPanel>(*m, id);
    return screen->buttons.at(0)->buttonComponent->interactable();
  }
  // Lists the waiting ids in the order they were asked for, which differs from the order in which
  // they will open.
  std::vector<std::string> Queued() {
    std::vector<std::string> ids;
    for (const auto& request : m->requestToOpenPopups()) ids.push_back(request.id);
    return ids;
  }
  int OrderOf(const std::string& id) { return m->GetLoadedPopupWithId(id)->canvas->sortingOrder(); }

  GuiPanelManager* m = nullptr;
};

TEST_F(PopupTest, LowerOrEqualLayersWaitAndAHigherOneOpensOverThem) {
  m->OpenPopup("P");
  Settle();
  EXPECT_FALSE(ButtonsOn("A")) << "the panel's buttons are off under a popup";
  EXPECT_TRUE(ButtonsOn("P"));
  // P is on layer 5, so Q with 3 and R with an equal 5 both wait. S with 7 then opens at once,
  // although two older requests are still queued.
  m->OpenPopup("Q");
  m->OpenPopup("R");
  EXPECT_EQ(Queued(), (Calls{"Q", "R"}));
  m->OpenPopup("S");
  Settle();
  EXPECT_EQ(m->openedPopups(), (Calls{"P", "S"}));
  EXPECT_FALSE(ButtonsOn("P")) << "under a higher layer";
  EXPECT_TRUE(ButtonsOn("S"));
  EXPECT_EQ(m->GetTopPopup(), "S");
  // S is drawn over P: later among the popup root's children.
  EXPECT_GT(m->GetLoadedPopupWithId("S")->transform().GetSiblingIndex(),
            m->GetLoadedPopupWithId("P")->transform().GetSiblingIndex());
  m->ClosePopup("S");
  Settle();
  EXPECT_TRUE(ButtonsOn("P")) << "the top popup gets its buttons back";
  EXPECT_FALSE(ButtonsOn("A"));
}

// When P closes, T and U (both 4) beat the older request for Q (3), and T wins the tie because it
// was asked for first. The next closes bring U, then Q, then nothing.
TEST_F(PopupTest, TheQueueOpensTheHighestLayerFirstAndTheEarliestOnATie) {
  m->OpenPopup("P");
  Settle();
  for (const char* id : {"Q", "T", "U"}) m->OpenPopup(id);
  EXPECT_EQ(Queued(), (Calls{"Q", "T", "U"}));
  TakeCalls();
  Calls order;
  for (const char* closing : {"P", "T", "U", "Q"}) {
    m->ClosePopup(closing);
    Settle();
    order.push_back(m->GetTopPopup());
  }
  EXPECT_EQ(order, (Calls{"T", "U", "Q", ""}));
  EXPECT_TRUE(Queued().empty());
  EXPECT_TRUE(ButtonsOn("A")) << "the panel's buttons come back with the last popup";
}

TEST_F(PopupTest, AQueuedRequestOpensOneFrameAfterTheCloseEnds) {
  m->OpenPopup("P");
  Settle();
  m->OpenPopup("Q");
  TakeCalls();
  m->ClosePopup("P");
  while (IsActive("P")) engine.Step();
  EXPECT_EQ(TakeCalls(), (Calls{"P:Closed"}));
  EXPECT_FALSE(IsActive("Q"));
  // The first step activates Q and the second delivers its messages, so the opening call is
  // recorded one frame after Q becomes visible.
  engine.Step();
  EXPECT_TRUE(IsActive("Q")) << "the retry waits one frame";
  engine.Step();
  EXPECT_EQ(TakeCalls(), (Calls{"Q:Opened()"}));
}

TEST_F(PopupTest, AskingForAnOpenPopupAgainReopensItWithTheNewerMessages) {
  m->OpenPopup("P", game::ValueTable{{"k", std::string("first")}});
  Settle();
  // P is already open, so the second request is queued and the visible popup keeps its first
  // messages. The new ones arrive when P has closed and opens again.
  m->OpenPopup("P", game::ValueTable{{"k", std::string("second")}});
  EXPECT_EQ(Queued(), (Calls{"P"}));
  m->ClosePopup("P");
  Settle();
  EXPECT_EQ(TakeCalls(), (Calls{"P:Opened(first)", "P:Closed", "P:Opened(second)"}));
  EXPECT_EQ(m->GetTopPopup(), "P");
}

TEST_F(PopupTest, TheTopPopupIsTheHighestLayerInEitherOrder) {
  for (Calls opens : {Calls{"P", "S"}, Calls{"S", "P"}}) {
    for (const std::string& id : opens) m->OpenPopup(id);
    Settle();
    EXPECT_EQ(m->GetTopPopup(), "S");
    // In the second round P waits behind S. Passing true drops that request too; otherwise P would
    // open after the close and the top would not be empty.
    m->CloseAllPopup(true);
    Settle();
    EXPECT_EQ(m->GetTopPopup(), "");
  }
}

TEST_F(PopupTest, CloseAllClosesEveryPopupAndThenLetsTheQueueThrough) {
  m->OpenPopup("P");
  m->OpenPopup("S");
  Settle();
  m->OpenPopup("Q");
  // Passing false keeps the queue. The open list is emptied within the call, while P and S are
  // still animating out, so Q can open only once things have settled.
  m->CloseAllPopup(false);
  EXPECT_TRUE(m->openedPopups().empty());
  Settle();
  EXPECT_FALSE(IsActive("P"));
  EXPECT_FALSE(IsActive("S"));
  EXPECT_TRUE(IsActive("Q"));
  EXPECT_EQ(m->GetTopPopup(), "Q");
  // With the flag the queue goes too.
  m->OpenPopup("Q");
  EXPECT_EQ(Queued(), (Calls{"Q"}));
  m->CloseAllPopup(true);
  Settle();
  EXPECT_TRUE(m->openedPopups().empty());
  EXPECT_TRUE(Queued().empty());
  EXPECT_FALSE(IsActive("Q"));
}

// The "tutorial" message keeps Q out of the open list. Everything that consults the list then
// ignores it: the panel keeps its buttons, P opens normally, and the back key reaches A.
TEST_F(PopupTest, ATutorialPopupIsShownWithoutBeingRecorded) {
  m->OpenPopup("Q", game::ValueTable{{"tutorial", true}});
  Settle();
  EXPECT_TRUE(IsActive("Q"));
  EXPECT_TRUE(m->openedPopups().empty());
  EXPECT_TRUE(ButtonsOn("A"));
  m->OpenPopup("P");
  Settle();
  EXPECT_EQ(m->GetTopPopup(), "P") << "it blocks nothing";
  m->ClosePopup("P");
  Settle();
  TakeCalls();
  engine.PressKey(engine::KeyCode::Escape);
  EXPECT_EQ(TakeCalls(), (Calls{"A:Back"})) << "the back key passes it by";
}

struct OrderCase {
  const char* name;
  std::vector<std::string> steps;  // "+X" shows, "-X" hides
  std::vector<std::pair<std::string, int>> orders;
};

// A popup takes the next number when shown. With P at 200 and S at 201, closing S frees 201 for R,
// but closing P does not free 200: S still holds 201, so R gets 202. Counting the open popups
// would give R 201 and clash with S.
TEST(PopupSortingTest, NoTwoPopupsOnScreenShareAnOrder) {
  const std::vector<OrderCase> cases = {
      {"first and second", {"+P", "+S"}, {{"P", 200}, {"S", 201}}},
      {"closing the second and showing a third", {"+P", "+S", "-S", "+R"}, {{"P", 200}, {"R", 201}}},
      {"closing the first under the second", {"+P", "+S", "-P", "+R"}, {{"S", 201}, {"R", 202}}},
      {"all closed starts over", {"+P", "+S", "-S", "-P", "+R"}, {{"R", 200}}},
  };
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenFixture f;
    f.Panel("A");
    f.Popup("P", 1);
    f.Popup("S", 2);
    f.Popup("R", 3);
    GuiPanelManager* m = f.Manager("A");
    f.Settle();
    // Loads all three before any is shown. A popup gets its order on opening, so loading must not
    // use up numbers, and 200 here also shows that the previous case left nothing behind in the
    // counter.
    for (const char* id : {"P", "R", "S"}) m->GetLoadedPopupWithId(id);
    EXPECT_EQ(game::GuiPopupData::currentOrder(), 200) << "loading leaves the counter alone";
    for (const std::string& step : c.steps) {
      std::string id = step.substr(1);
      if (step[0] == '+') {
        m->OpenPopup(id);
      } else {
        m->ClosePopup(id);
      }
      f.Settle();
    }
    for (const auto& [id, order] : c.orders) {
      EXPECT_TRUE(f.IsActive(id)) << id;
      EXPECT_EQ(m->GetLoadedPopupWithId(id)->canvas->sortingOrder(), order) << id;
    }
  }
}

// An id that cannot be loaded is rejected when asked for. It must not enter the queue, where it
// would be tried again after later closes.
TEST_F(PopupTest, AnUnknownPopupIsReportedAndNothingIsQueued) {
  m->OpenPopup("Nope");
  EXPECT_TRUE(engine.LogContains("Ez nem popup: Nope"));
  EXPECT_TRUE(Queued().empty());
  EXPECT_FALSE(m->IsLoadedPopup("Nope"));
}

}  // namespace
