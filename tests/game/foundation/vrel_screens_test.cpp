/*
 * Drives panel managers through opening, closing, messages, tutorial steps and popups, and checks
 * what the screens report. The screens and the fake camera cover write to one shared call list, so
 * the order between them can be checked, and TakeCalls empties it between phases. Messages wait in
 * the Messenger until a manager or a panel takes them. Settle lets running animations finish,
 * while StepSeconds stops at a chosen moment within them.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/time.h"
#include "engine/platform/application.h"
#include "engine/ui/button.h"
#include "game/foundation/messenger.h"
#include "game/foundation/panel_camera_transition.h"
#include "game/foundation/transition_gui_panel.h"
#include "game/screens/vrel_panel_manager.h"
#include "game/services/analytics_manager.h"
#include "game/services/service_event_log.h"
#include "screen_fixture.h"

using namespace screen_test;
using Calls = std::vector<std::string>;

namespace {

// Stands in for the camera transitioner: records what panels ask of it.
class FakeCover : public game::PanelCameraTransition {
 public:
  // Shares the fixture's list, so cover calls fall in sequence with the panels' own entries. It is
  // null until SetUp assigns it, which must happen before a panel asks for a transition.
  std::shared_ptr<Calls> calls;
  // The cast cuts the duration to whole seconds: 1.0 is logged as "In 1", but 0.25 would be "In
  // 0".
  void TransitionIn(float seconds) override { calls->push_back("In " + std::to_string(static_cast<int>(seconds))); }
  void TransitionOut(float seconds) override { calls->push_back("Out " + std::to_string(static_cast<int>(seconds))); }
};

class VrelScreensTest : public ::testing::Test, public ScreenFixture {
 protected:
  void SetUp() override {
    for (const char* id : {"A", "B", "C"}) Panel(id);
    // Map is built on a plain TransitionGuiPanel that writes nothing to the call list, so its
    // closing is absent from the expected calls.
    engine::Resources::RegisterTemplate("Map", [] {
      engine::ui::RectTransform* root = game::ScreenTemplate::PanelRoot("Map", "");
      game::ScreenTemplate::Attach(*root, *root->gameObject().AddComponent<game::TransitionGuiPanel>());
      return &root->gameObject();
    });
    cover = engine::GameObject::Create("Camera")->AddComponent<FakeCover>();
    cover->calls = calls;
  }
  FakeCover* cover = nullptr;
};

TEST_F(VrelScreensTest, APanelAfterATransitionPanelUsesTheCameraTransitionBothWays) {
  game::GuiPanelManager* m = Manager("Map");
  Settle();
  // Drops what was logged while the manager started, so the list compared below begins with A.
  TakeCalls();
  m->OpenPanel("A");
  // A opens over the camera transition: 1 s of game time, not the 0.25 s animation.
  engine.StepSeconds(0.7);
  // At 0.7 s the 0.25 s animation would be over, so a running one proves that the longer camera
  // transition is in use.
  EXPECT_TRUE(ScreenOf(*m, "A")->runningAnimation);
  Settle();
  EXPECT_FALSE(ScreenOf(*m, "A")->runningAnimation);
  EXPECT_TRUE(ScreenOf(*m, "A")->isTransition);
  m->OpenPanel("B");
  // Long enough for A's one-second way out and then B's short opening animation.
  engine.StepSeconds(2.5);
  EXPECT_EQ(m->CurrentPanel(), "B");
  EXPECT_FALSE(ScreenOf(*m, "B")->isTransition) << "B came from A, not from a transition panel";
  // "In 1" belongs to A's opening and "Out 1" to its closing, which has to end before A reports
  // Closed and B opens. A second "In" would mean that B used the camera as well.
  EXPECT_EQ(TakeCalls(), (Calls{"A:Opened()", "In 1", "Out 1", "A:Closed", "B:Opened()"}));
  EXPECT_TRUE(game::Messenger::Instance()->messages().empty()) << "A took the message the transition panel left";
}

TEST_F(VrelScreensTest, APanelThatTakesNoMessagesLeavesThemForTheNext) {
  game::GuiPanelManager* m = Manager("A");
  Settle();
  ScreenOf(*m, "B")->shouldReceiveMessages = false;
  // Sent by hand in place of a transition panel, so B would become a transition screen if it took
  // the message.
  game::Messenger::Instance()->SendDefaultMessage("GUIPanelMessage", {{"isTransition", true}});
  m->OpenPanel("B");
  Settle();
  EXPECT_FALSE(ScreenOf(*m, "B")->isTransition);
  ASSERT_EQ(game::Messenger::Instance()->messages().size(), 1u);
  EXPECT_EQ(game::Messenger::Instance()->messages()[0].id, "GUIPanelMessage");
  m->OpenPanel("C");
  Settle();
  EXPECT_TRUE(game::Messenger::Instance()->messages().empty()) << "C took it";
}

// One start of the menu: each table in messages is sent as its own "GUI" message, in order, before
// the manager exists. The other fields hold the panel that must end up open and the exact call
// list.
struct MenuCase {
  const char* name;
  std::vector<game::ValueTable> messages;
  std::string opened;
  Calls calls;
};

// In the third case both messages name a panel and the later LaborContainer replaces B, while the
// value tables are merged. The "(m)" in the expected call is the value stored under "k".
TEST(VrelPanelManagerTest, TheMenuOpensThePanelAWaitingGuiMessageNames) {
  const std::vector<MenuCase> cases = {
      {"no message: the default", {}, "A", {"A:Opened()"}},
      {"one message", {{{"OpenPanel", std::string("LaborContainer")}}}, "LaborContainer", {"LaborContainer:Opened()"}},
      {"the later panel wins and the tables merge",
       {{{"OpenPanel", std::string("B")}, {"OpenPanelMessage", game::ValueTable{{"x", 1}}}},
        {{"OpenPanel", std::string("LaborContainer")}, {"OpenPanelMessage", game::ValueTable{{"k", std::string("m")}}}}},
       "LaborContainer",
       {"LaborContainer:Opened(m)"}},
  };
  for (const MenuCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh fixture for each case keeps messages, panels and time scale from leaking into the
    // next.
    ScreenFixture f;
    for (const char* id : {"A", "B", "LaborContainer"}) f.Panel(id);
    for (const game::ValueTable& message : c.messages) game::Messenger::Instance()->SendDefaultMessage("GUI", message);
    // Time is stopped and the effects are switched off beforehand, so the checks at the end can
    // only pass if the manager's start restores both.
    engine::Time::SetTimeScale(0);
    auto* effects = engine::GameObject::Create("Effects");
    effects->SetActive(false);
    auto* m = f.Manager<game::VrelPanelManager>("A");
    m->effectRoot = effects;
    f.Settle();
    EXPECT_EQ(m->CurrentPanel(), c.opened);
    EXPECT_EQ(f.TakeCalls(), c.calls);
    EXPECT_TRUE(effects->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 1);
  }
}

TEST(VrelPanelManagerTest, TheMergedOpenValuesReachThePanel) {
  ScreenFixture f;
  game::GuiMessages received;
  engine::Resources::RegisterTemplate("LaborContainer", [&received] {
    struct Keep : game::VrelGuiPanel {
      game::GuiMessages* out = nullptr;
      // Copies the values out before handing them to the base class, so the test can look at the
      // whole table and not just at a logged text.
      void OnOpened(const game::GuiMessages& m) override {
        *out = m;
        VrelGuiPanel::OnOpened(m);
      }
    };
    engine::ui::RectTransform* root = game::ScreenTemplate::PanelRoot("LaborContainer", "");
    auto* panel = root->gameObject().AddComponent<Keep>();
    // Must be set before the panel opens, because OnOpened writes through this pointer.
    panel->out = &received;
    game::ScreenTemplate::Attach(*root, *panel);
    return &root->gameObject();
  });
  game::Messenger::Instance()->SendDefaultMessage(
      "GUI", {{"OpenPanel", std::string("LaborContainer")}, {"OpenPanelMessage", game::ValueTable{{"randomBlob", true}}}});
  // Names no panel, so LaborContainer from the first message must survive the merge, and the panel
  // receives both randomBlob and k.
  game::Messenger::Instance()->SendDefaultMessage("GUI", {{"OpenPanelMessage", game::ValueTable{{"k", 2}}}});
  f.Manager<game::VrelPanelManager>("A");
  f.Settle();
  ASSERT_TRUE(received);
  EXPECT_EQ(received->Get<bool>("randomBlob"), true);
  EXPECT_EQ(received->Get<int>("k"), 2);
}

TEST_F(VrelScreensTest, ATutorialStepShowsTheBlockerAtOnceAndThePopupAfterTheDelay) {
  game::VrelPanelManagerBase::RegisterTemplates();
  Popup("TutorialPopup", 50);
  auto* m = Manager("A");
  Settle();
  TakeCalls();
  bool opening = false;
  // The second pass covers a null callback and also makes the manager use its blocker again.
  for (bool withCallback : {true, false}) {
    SCOPED_TRACE(withCallback);
    m->OpenTutorialPopup(0.5f, {}, withCallback ? game::OnTutorialOpening([&] { opening = true; }) : nullptr);
    ASSERT_NE(m->tutorialBlocker(), nullptr);
    EXPECT_TRUE(m->tutorialBlocker()->activeInHierarchy());
    // The steps straddle the 0.5 s delay: nothing may show at 0.45 s, and the popup must be there
    // at 0.55 s.
    engine.StepSeconds(0.45);
    EXPECT_FALSE(IsActive("TutorialPopup"));
    EXPECT_FALSE(opening);
    engine.StepSeconds(0.1);
    EXPECT_TRUE(IsActive("TutorialPopup"));
    EXPECT_EQ(opening, withCallback);
    EXPECT_EQ(m->openedPopups(), std::vector<std::string>{"TutorialPopup"}) << "recorded, so the back key stops at it";
    Settle();
    m->CloseTutorialPopup();
    // Checked before Settle: the blocker goes at once, without waiting for the popup to finish
    // closing.
    EXPECT_FALSE(m->tutorialBlocker()->activeInHierarchy());
    Settle();
    EXPECT_FALSE(IsActive("TutorialPopup"));
    // Reset so that the pass without a callback can show that the flag stays false.
    opening = false;
  }
  EXPECT_EQ(TakeCalls(), (Calls{"TutorialPopup:Opened()", "TutorialPopup:Closed", "TutorialPopup:Opened()",
                                "TutorialPopup:Closed"}));
  // The blocker is inactive by now, so the search has to include inactive objects. A second
  // blocker would raise the count to three.
  EXPECT_EQ(engine::FindObjectsOfType<engine::ui::Canvas>(true).size(), 2u) << "one blocker, reused";
}

TEST_F(VrelScreensTest, AButtonOpensItsPanelAndLogsTheOnlineListsOpening) {
  Panel("OnlineLevels Panel");
  game::AnalyticsManager::Initialize();
  auto* m = Manager<game::VrelPanelManager>("A");
  Settle();
  // The panel's first button is given a new function here, so no special template is needed.
  game::GuiButton* button = ScreenOf(*m, "A")->buttons.at(0).Get();
  button->specialFunction = game::GuiButton::SpecialFunction::OpenPanel;
  button->panel = {"OnlineLevels Panel"};
  TakeCalls();
  button->buttonComponent->Press();
  Settle();
  EXPECT_EQ(m->CurrentPanel(), "OnlineLevels Panel");
  std::ifstream in(engine::Application::persistentDataPath() / game::ServiceEventLog::kFileName);
  std::string line, all;
  while (std::getline(in, line)) all += line + "\n";
  // Looks for a fragment in the whole log, so other events and their order do not matter.
  EXPECT_NE(all.find("\"event\":\"openOnlinePanel\""), std::string::npos) << all;
  // Back through a button with that function.
  game::GuiButton* back = ScreenOf(*m, "OnlineLevels Panel")->buttons.at(0).Get();
  back->specialFunction = game::GuiButton::SpecialFunction::OpenPreviousPanel;
  back->buttonComponent->Press();
  Settle();
  EXPECT_EQ(m->CurrentPanel(), "A");
}

TEST_F(VrelScreensTest, TheBlockerPopupSwallowsTouchesWhileItIsOpen) {
  game::VrelPanelManagerBase::RegisterTemplates();
  auto* m = Manager("A");
  Settle();
  engine::ui::Button* button = ScreenOf(*m, "A")->buttons.at(0)->buttonComponent.Get();
  int clicks = 0;
  // Declared after clicks, so the connection is released before the counter it refers to goes
  // away.
  engine::ScopedConnection counted = button->onClick().Add([&clicks] { ++clicks; });
  // Measured while A is at rest, so both taps land on the same spot, with and without the popup
  // over it.
  engine::Vec2 at = button->gameObject().GetComponent<engine::ui::RectTransform>()->worldRect().center();
  m->OpenPopup("Blocker Popup");
  Settle();
  EXPECT_EQ(m->GetLoadedPopupWithId("Blocker Popup")->layer, game::VrelPanelManagerBase::kBlockerPopupLayer);
  engine.Tap(at);
  EXPECT_EQ(clicks, 0);
  m->ClosePopup("Blocker Popup");
  Settle();
  engine.Tap(at);
  // Exactly one: the swallowed tap must not arrive late once the popup has closed.
  EXPECT_EQ(clicks, 1);
}

}  // namespace
