/*
 * Drives the panel manager frame by frame: fake screens are registered by id, a manager starts on
 * a first panel, and the tests then open panels, go back, click or press keys. They compare the
 * current panel, the history and the calls that the screens recorded. Requests take effect over
 * several frames, so a test either settles the engine before asserting or steps single frames to
 * see the states in between. Taking the recorded calls also empties the record, which is why setup
 * calls are discarded first. The table tests build a new fixture for each case, so no history
 * carries over.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <list>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/foundation/gui_button.h"
#include "game/foundation/gui_panel_manager.h"
#include "game/foundation/gui_utility.h"
#include "game/foundation/message_popup_controller.h"
#include "screen_fixture.h"

using namespace screen_test;
using game::GuiPanelManager;
using Calls = std::vector<std::string>;

namespace {

// The two bases split the work: gtest runs SetUp for each test, and ScreenFixture supplies the
// engine and the screen helpers. Table tests outside this class construct ScreenFixture directly,
// so they have to register their own panels.
class PanelTest : public ::testing::Test, public ScreenFixture {
 protected:
  // Templates go in before a manager exists, so a test may name any of these ids as its first
  // panel. The message popup is registered too, because going back on the main menu opens it.
  void SetUp() override {
    for (const char* id : {"A", "B", "C", "Main Menu panel", "Share Panel", "LevelDescriptionPanel"}) Panel(id);
    game::MessagePopupController::RegisterTemplate();
  }
  // Returns with the first panel fully open, so later requests start from a resting screen. A test
  // that needs the moment before that calls Manager itself and leaves out the settling.
  GuiPanelManager* Start(const std::string& first = "A") {
    GuiPanelManager* m = Manager(first);
    Settle();
    return m;
  }
  std::vector<std::string> History(GuiPanelManager& m) {
    return {m.panelHistory().begin(), m.panelHistory().end()};
  }
};

// One scripted walk that starts on panel "A". The ids must be a single letter, since the parsing
// below tells the kinds of step apart by their length.
struct HistoryCase {
  const char* name;
  std::vector<std::string> steps;  // "open X" or "back"
  std::string current;
  std::vector<std::string> history;
  Calls opened;  // OnOpened calls after the first panel
};

// Going forward pushes the panel being left: A, then B, then C gives the history {A, B}. Back
// takes the last entry, so B is current and {A} remains. Opening a panel that is already in the
// history drops that entry and everything after it: from {A, B}, opening A leaves nothing and
// opening B leaves {A}.
TEST(PanelHistoryTest, HistoryFollowsOpensAndBacks) {
  const std::vector<HistoryCase> cases = {
      {"opening the current panel again does nothing", {"open A", "open A k"}, "A", {}, {}},
      {"two panels forward", {"open B", "open C"}, "C", {"A", "B"}, {"B:Opened()", "C:Opened()"}},
      {"back once", {"open B", "open C", "back"}, "B", {"A"}, {"B:Opened()", "C:Opened()", "B:Opened()"}},
      {"back twice", {"open B", "open C", "back", "back"}, "A", {}, {"B:Opened()", "C:Opened()", "B:Opened()", "A:Opened()"}},
      {"a panel in the history cuts it back", {"open B", "open C", "open A"}, "A", {}, {"B:Opened()", "C:Opened()", "A:Opened()"}},
      {"cutting back to the middle", {"open B", "open C", "open B"}, "B", {"A"}, {"B:Opened()", "C:Opened()", "B:Opened()"}},
  };
  for (const HistoryCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenFixture f;
    for (const char* id : {"A", "B", "C"}) f.Panel(id);
    GuiPanelManager* m = f.Manager("A");
    f.Settle();
    // Throws away the call that A made on its first opening, so the list compared below holds just
    // what the steps caused.
    f.TakeCalls();
    for (const std::string& step : c.steps) {
      if (step == "back") {
        EXPECT_TRUE(m->BackToPreviousPanel());
      } else if (step.size() > 7) {
        // "open A k" has eight characters and lands here, while "open A" has six and goes to the
        // plain call. The id is the single character at index 5; the trailing k just selects this
        // branch. The case shows that even a request with messages does not reopen the current
        // panel.
        m->OpenPanel(step.substr(5, 1), game::ValueTable{{"k", std::string("x")}});
      } else {
        m->OpenPanel(step.substr(5));
      }
      // Each step finishes before the next, so the walk tests the history alone. Overlapping
      // requests are covered by the waiting tests further down.
      f.Settle();
    }
    EXPECT_EQ(m->CurrentPanel(), c.current);
    EXPECT_EQ(std::vector<std::string>(m->panelHistory().begin(), m->panelHistory().end()), c.history);
    // Closing calls are recorded as well, so they are filtered out and the order of the openings
    // remains.
    Calls opened;
    for (const std::string& call : f.TakeCalls()) {
      if (call.find(":Opened") != std::string::npos) opened.push_back(call);
    }
    EXPECT_EQ(opened, c.opened);
    // The previous panel is the last history entry, and an empty history gives an empty id.
    EXPECT_EQ(m->GetPreviousPanelID(), c.history.empty() ? "" : c.history.back());
  }
}

// The first back uses up the only entry, A. The second finds nothing, returns false and leaves A
// in place, so a caller can tell a refusal from an accepted request.
TEST_F(PanelTest, BackWithAnEmptyHistoryRefuses) {
  GuiPanelManager* m = Start();
  m->OpenPanel("B");
  Settle();
  EXPECT_TRUE(m->BackToPreviousPanel());
  Settle();
  EXPECT_FALSE(m->BackToPreviousPanel());
  EXPECT_EQ(m->CurrentPanel(), "A");
}

TEST_F(PanelTest, AWaitingPanelParksTheNextAndAnOpeningOneHandsOver) {
  GuiPanelManager* m = Start();
  TakeCalls();
  m->OpenPanel("B", game::ValueTable{{"k", std::string("b")}});
  // The request is parked at once while the current id still names A. Code that reads CurrentPanel
  // right after OpenPanel therefore sees the old panel.
  EXPECT_EQ(m->requestToOpenPanel().id, "B");
  EXPECT_EQ(m->CurrentPanel(), "A");
  // B waits for the end of A's close.
  int frames = 0;
  // The limit of 60 frames ends the loop even if B never becomes active.
  while (!IsActive("B") && frames < 60) {
    EXPECT_TRUE(IsActive("A"));
    engine.Step();
    ++frames;
  }
  EXPECT_GT(frames, 10) << "A's close animation plays first";
  EXPECT_FALSE(IsActive("A"));
  // B is active by now but has not recorded its opening: activation and the delivery of the
  // messages happen in separate frames.
  EXPECT_EQ(TakeCalls(), (Calls{"A:Closed"}));
  engine.Step();
  EXPECT_EQ(TakeCalls(), (Calls{"B:Opened(b)"})) << "one frame after activation";
  // B is still opening: asked away now, it closes and C follows.
  m->OpenPanel("C");
  Settle();
  EXPECT_EQ(m->CurrentPanel(), "C");
  EXPECT_TRUE(IsActive("C"));
  EXPECT_FALSE(IsActive("B"));
  // An empty id means that no request is waiting. The parked request has to be cleared once C has
  // taken over.
  EXPECT_TRUE(m->requestToOpenPanel().id.empty());
}

TEST_F(PanelTest, APanelThatDoesNotWaitIsReplacedWhileItCloses) {
  // This setting belongs to the panel being left, not to the one being opened: B appears after a
  // single step because Quick does not make it wait.
  Panel("Quick", {.waitingForClosedAnimation = false});
  GuiPanelManager* m = Start("Quick");
  m->OpenPanel("B");
  engine.Step();
  EXPECT_TRUE(IsActive("B"));
  EXPECT_TRUE(IsActive("Quick")) << "still animating out";
  EXPECT_TRUE(ScreenOf(*m, "Quick")->runningAnimation);
  Settle();
  EXPECT_FALSE(IsActive("Quick"));
  // The end of Quick's late closing must not disturb B, which became current while Quick was still
  // animating.
  EXPECT_EQ(m->CurrentPanel(), "B");
}

TEST_F(PanelTest, APanelThatCannotLoadKeepsTheCurrentOne) {
  GuiPanelManager* m = Start();
  // Two kinds of failure are covered: "Missing" has no template at all, while this one can be
  // created but yields a bare object without a panel component.
  engine::Resources::RegisterTemplate("NotAPanel", [] { return engine::GameObject::Create("NotAPanel"); });
  for (const char* id : {"Missing", "NotAPanel"}) {
    SCOPED_TRACE(id);
    m->OpenPanel(id);
    EXPECT_TRUE(engine.LogContains(std::string("Ez nem panel: ") + id));
    EXPECT_TRUE(m->requestToOpenPanel().id.empty()) << "nothing parked";
    Settle();
    EXPECT_EQ(m->CurrentPanel(), "A");
    EXPECT_TRUE(IsActive("A"));
    // A must not even have started to close. The new panel has to prove loadable before the
    // current one is asked to leave, or a bad id would end with no screen.
    EXPECT_FALSE(ScreenOf(*m, "A")->runningAnimation);
    EXPECT_FALSE(m->IsLoadedPanel(id));
  }
  // And the next good request still goes through.
  m->OpenPanel("B");
  Settle();
  EXPECT_EQ(m->CurrentPanel(), "B");
}

TEST_F(PanelTest, AScreenWithoutAnimatorOpensAndClosesInOneFrame) {
  Panel("Plain", {.animated = false});
  GuiPanelManager* m = Start();
  m->OpenPanel("Plain");
  Settle();
  TakeCalls();
  game::GuiPanel* plain = ScreenOf(*m, "Plain");
  // Closing the screen directly, without the manager, isolates its own behaviour. Even without an
  // animator the running flag is raised first and falls on the next step, so code that waits on
  // the flag works the same for both kinds of screen.
  plain->Close();
  EXPECT_TRUE(plain->runningAnimation);
  engine.Step();
  EXPECT_FALSE(plain->runningAnimation);
  EXPECT_FALSE(IsActive("Plain"));
  EXPECT_EQ(TakeCalls(), (Calls{"Plain:Closed"}));
}

TEST_F(PanelTest, ButtonsAreOffWhileTheScreenAnimates) {
  GuiPanelManager* m = Start();
  m->OpenPanel("B");
  game::GuiPanel* b = ScreenOf(*m, "B");
  ASSERT_EQ(b->buttons.size(), 1u);
  engine::ui::Button* button = b->buttons[0]->buttonComponent.Get();
  int animatingFrames = 0;
  // A fixed run of 60 frames outlasts the opening. The buttons are checked just in frames where
  // the flag is set, and the count afterwards proves that this check really ran more than ten
  // times.
  for (int frame = 0; frame < 60; ++frame) {
    if (b->runningAnimation) {
      ++animatingFrames;
      EXPECT_FALSE(button->interactable()) << "frame " << frame;
    }
    engine.Step();
  }
  EXPECT_GT(animatingFrames, 10);
  EXPECT_TRUE(button->interactable());
  b->Close();
  // No step lies between the close and this check: the buttons go off within the call itself, so a
  // second click in the same frame finds them disabled.
  EXPECT_FALSE(button->interactable());
}

// One click on one button. The expected state is read after settling, so it describes the final
// screens and not the transition.
struct SpecialFunctionCase {
  const char* name;
  game::GuiButton::SpecialFunction function;
  std::vector<std::string> opens;  // before the press: the panel "B", the popups "P" and "Q"
  std::string pressedOn;           // the screen whose button is pressed
  std::string current;             // the panel afterwards
  std::vector<std::string> popups;  // the open popups afterwards
};

TEST(GuiButtonTest, AClickTellsItsScreenOnceAndRunsTheButtonsSpecialFunction) {
  using F = game::GuiButton::SpecialFunction;
  const std::vector<SpecialFunctionCase> cases = {
      {"none", F::None, {}, "A", "A", {}},
      {"opens its panel", F::OpenPanel, {}, "A", "B", {}},
      {"goes back a panel", F::OpenPreviousPanel, {"B"}, "B", "A", {}},
      {"opens its popup", F::OpenPopup, {}, "A", "A", {"P"}},
      {"closes the top popup", F::ClosePopup, {"P", "Q"}, "Q", "A", {"P"}},
      {"closes every popup", F::CloseAllPopup, {"P", "Q"}, "Q", "A", {}},
  };
  for (const SpecialFunctionCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenFixture f;
    for (const char* id : {"A", "B"}) f.Panel(id);
    // Q has the higher layer, 6 against 5, so it opens over P instead of waiting behind it. The
    // popup cases need both open at once.
    f.Popup("P", 5);
    f.Popup("Q", 6);
    GuiPanelManager* m = f.Manager("A");
    f.Settle();
    for (const std::string& id : c.opens) {
      id == "B" ? m->OpenPanel(id) : m->OpenPopup(id);
      f.Settle();
    }
    game::GuiPanel* screen = f.ScreenOf<game::GuiPanel>(*m, c.pressedOn);
    ASSERT_NE(screen, nullptr);
    game::GuiButton* button = screen->buttons.at(0).Get();
    button->specialFunction = c.function;
    // Both targets are filled in for every case, so the special function alone decides which of
    // them is used, if either.
    button->panel = {"B"};
    button->popup = {"P"};
    int told = 0;
    engine::ScopedConnection heard = screen->onClickedButton().Add([&told] { ++told; });
    button->buttonComponent->Press();
    f.Settle();
    // Exactly one notification is expected, also when the function closes the very screen whose
    // button was pressed.
    EXPECT_EQ(told, 1);
    EXPECT_EQ(m->CurrentPanel(), c.current);
    EXPECT_EQ(m->openedPopups(), c.popups);
  }
}

// The flags vary who may answer the key: an open popup, the panel itself, or the manager's
// history. The calls list shows who was asked and in which order.
struct BackCase {
  const char* name;
  std::vector<std::string> opens;  // panels opened after "A"
  bool popupOpen = false;
  bool panelHandlesBack = false;
  bool pressWhileOpening = false;
  std::string current;
  Calls calls;
};

// A popup that takes the key keeps it from the panel, so no "B:Back" appears in that case. While B
// is opening it is still asked, but the manager does not go back afterwards.
TEST(BackKeyTest, TheBackKey) {
  const std::vector<BackCase> cases = {
      {"goes back one panel", {"B"}, false, false, false, "A", {"B:Back", "B:Closed", "A:Opened()"}},
      {"a panel that handles it stays", {"B"}, false, true, false, "B", {"B:Back"}},
      {"nothing to go back to", {}, false, false, false, "A", {"A:Back"}},
      {"a popup takes it first", {"B"}, true, false, false, "B", {"P:Back", "P:Closed"}},
      {"ignored while the panel opens", {"B"}, false, false, true, "B", {"B:Back"}},
  };
  for (const BackCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenFixture f;
    for (const char* id : {"A", "B"}) f.Panel(id);
    f.Popup("P", 5);
    GuiPanelManager* m = f.Manager("A");
    f.Settle();
    for (const std::string& id : c.opens) m->OpenPanel(id);
    if (!c.pressWhileOpening) f.Settle();
    // When the key is to arrive during the opening, nothing has settled yet and the current panel
    // is still A, so the flag is set on A there and not on B.
    f.ScreenOf(*m, m->CurrentPanel())->handlesBack = c.panelHandlesBack;
    if (c.popupOpen) {
      m->OpenPopup("P");
      f.Settle();
    }
    if (c.pressWhileOpening) {
      // The key arrives when the panel has been activated but is still animating.
      while (!f.ScreenOf(*m, "B")->runningAnimation) f.engine.Step();
    }
    // Emptied right before the key press, so the expected calls begin with the reaction to the
    // key.
    f.TakeCalls();
    f.engine.PressKey(engine::KeyCode::Escape);
    f.Settle();
    EXPECT_EQ(m->CurrentPanel(), c.current);
    EXPECT_EQ(f.TakeCalls(), c.calls);
    // P is inactive at the end of every case: either it was never opened, or the key closed it.
    EXPECT_FALSE(f.IsActive("P"));
  }
}

// On this panel, going back opens a question instead of using the history, and the panel stays
// current underneath.
TEST_F(PanelTest, BackOnTheMainMenuAsksBeforeLeaving) {
  GuiPanelManager* m = Start("Main Menu panel");
  engine.PressKey(engine::KeyCode::Escape);
  Settle();
  EXPECT_EQ(m->CurrentPanel(), "Main Menu panel");
  EXPECT_EQ(m->GetTopPopup(), "Message Popup");
  auto* popup = ScreenOf<game::MessagePopupController>(*m, "Message Popup");
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->messageBox->text(), "ID_EXIT_GAME") << "the localized text; no texts loaded in this test";
  EXPECT_TRUE(popup->negativeMessageObject->activeSelf());
  // Collects the labels of the active buttons only, in their stored order, so a leftover visible
  // button or swapped answers would fail the comparison.
  std::vector<std::string> shown;
  for (const auto& object : popup->buttonObjects) {
    if (object.button->gameObject().activeSelf()) shown.push_back(object.labelKey);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"ID_QUIT_YES", "ID_QUIT_NO"}));
  // The history is empty here, yet the result is true, unlike on an ordinary panel: the question
  // counts as handling the request.
  EXPECT_TRUE(m->BackToPreviousPanel()) << "still true, still the question";
}

TEST_F(PanelTest, BackFromTheSharePanelReturnsToTheLevelItShows) {
  GuiPanelManager* m = Start("LevelDescriptionPanel");
  // Three messages go in, but the way back should carry just the level's name and author. The
  // recorded "Opened()" cannot show this, as its brackets stay empty for these keys, so the stored
  // messages are examined below.
  m->OpenPanel("Share Panel",
               game::ValueTable{{"levelName", std::string("Hills")}, {"Author", std::string("Mia")}, {"qr", true}});
  Settle();
  TakeCalls();
  engine.PressKey(engine::KeyCode::Escape);
  Settle();
  EXPECT_EQ(m->CurrentPanel(), "LevelDescriptionPanel");
  auto* description = ScreenOf(*m, "LevelDescriptionPanel");
  ASSERT_NE(description, nullptr);
  EXPECT_EQ(TakeCalls(), (Calls{"Share Panel:Back", "Share Panel:Closed", "LevelDescriptionPanel:Opened()"}));
  ASSERT_NE(description->lastMessages, nullptr);
  EXPECT_EQ(description->lastMessages->GetString("levelName"), "Hills");
  EXPECT_EQ(description->lastMessages->GetString("Author"), "Mia");
  EXPECT_FALSE(description->lastMessages->Has("qr")) << "only the level it shows";
}

TEST_F(PanelTest, TheBackKeyBeforeTheFirstPanelDoesNothing) {
  // Manager is called without settling, so the key arrives before the first panel has opened. It
  // must neither stop A from opening nor leave an entry in the history.
  GuiPanelManager* m = Manager("A");
  engine.PressKey(engine::KeyCode::Escape);
  Settle();
  EXPECT_EQ(m->CurrentPanel(), "A");
  EXPECT_TRUE(m->panelHistory().empty());
}

TEST(GuiUtilityTest, SortsActiveChildrenFirstThenByDepthHighestFirst) {
  testing_support::TestEngine t;
  engine::GameObject* parent = engine::GameObject::Create("parent");
  struct Child {
    const char* name;
    float z;
    bool active;
  };
  // The inactive child shares z = 0 with layer0, so it ends up last only if activity is compared
  // before depth. Among the active ones z falls: 0, -0.005, -0.007. The children are created out
  // of order, so leaving them untouched would fail.
  for (Child c : {Child{"inactive", 0, false}, Child{"layer7", -0.007f, true}, Child{"layer0", 0, true},
                  Child{"layer5", -0.005f, true}}) {
    engine::GameObject* go = engine::GameObject::Create(c.name, &parent->transform());
    go->transform().SetLocalPosition(engine::Vec3(0, 0, c.z));
    go->SetActive(c.active);
  }
  game::GuiUtility::SortDirectChildren(parent->transform());
  std::vector<std::string> order;
  for (engine::Transform* child : parent->transform().children()) order.push_back(child->gameObject().name());
  EXPECT_EQ(order, (std::vector<std::string>{"layer0", "layer5", "layer7", "inactive"}));
}

}  // namespace
