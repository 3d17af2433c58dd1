/*
 * Drives the tutorial popup through a real panel manager with simulated taps and keys in a small
 * offscreen window. The fixture builds one menu with a button, and the tests open steps on that
 * button, let the panels settle, tap it and compare what was recorded. Clicks, opening callbacks
 * and close callbacks write to one shared list, so a single comparison checks both what happened
 * and in which order. Reading the list empties it, so each comparison covers only what came after
 * the previous one. The last test compares captured pixels from before and after the popup opens.
 */
#include "game/screens/tutorial_popup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/codec/image.h"
#include "engine/core/time.h"
#include "engine/platform/application.h"
#include "engine/render/graphics.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "game/foundation/palette.h"
#include "game/foundation/screen_fixture.h"
#include "game/player/config_database.h"
#include "game/player/profile.h"
#include "game/player/protected_player_prefs.h"
#include "game/screens/vrel_panel_manager.h"
#include "game/services/analytics_manager.h"
#include "game/services/service_event_log.h"

namespace {

using Calls = std::vector<std::string>;
namespace ui = engine::ui;

// The size matters to the tests below: the sampled window points, the hand's offsets and the
// bobbing limit are all in pixels of a 480 by 270 window.
testing_support::TestEngine::Options SmallWindow() {
  testing_support::TestEngine::Options o;
  o.video = engine::EngineConfig::Video::Offscreen;
  o.width = 480;
  o.height = 270;
  return o;
}

class TutorialPopupTest : public ::testing::Test, public screen_test::ScreenFixture {
 protected:
  // Both templates are registered before the manager is made and settled. The target is the first
  // button of the menu, moved away from the centre so that a hand left at its default place cannot
  // pass for a placed one.
  TutorialPopupTest() : ScreenFixture(SmallWindow()) {
    game::VrelPanelManagerBase::RegisterTemplates();
    game::TutorialPopup::RegisterTemplate();
    Panel("Menu");
    manager = Manager<game::VrelPanelManager>("Menu");
    Settle();
    button = ScreenOf(*manager, "Menu")->buttons.at(0)->buttonComponent.Get();
    target = &button->gameObject();
    // Off the centre, where the hand would sit without being placed.
    ui::RectTransform::Of(*target)->SetAnchoredPosition(engine::Vec2(420, -260));
    // Connected before any step exists, so the tests can expect "click" ahead of the close
    // callback when one press causes both.
    clicked = button->onClick().Add([this] { calls->push_back("click"); });
    // Drops whatever the set-up recorded, so that a test starts with an empty list.
    TakeCalls();
  }

  // Builds a step on whatever `target` points to at the time of the call, so a test that changes
  // the target must do so first. The close callback takes `name` by value because it runs long
  // after this helper has returned.
  game::TutorialStruct Step(int clicks, std::string name = "step") {
    game::TutorialStruct step(target, clicks, true);
    step.closeFunction = [this, name] { calls->push_back(name + " closed"); };
    return step;
  }
  // Worked out anew for each tap, so it follows a target that was moved or replaced.
  engine::Vec2 TargetPoint() const { return ui::RectTransform::Of(*target)->worldRect().center(); }
  // Gives -1 both when the target has no canvas of its own and when its canvas does not override
  // sorting; either way it is not lifted.
  int TargetSorting() const {
    auto* canvas = target->GetComponent<ui::Canvas>();
    return canvas && canvas->overrideSorting() ? canvas->sortingOrder() : -1;
  }

  game::VrelPanelManager* manager = nullptr;
  ui::Button* button = nullptr;
  // Starts as the menu button's object, but a test may point it at another control. `button` stays
  // on the menu's button.
  engine::GameObject* target = nullptr;
  engine::ScopedConnection clicked;
};

TEST_F(TutorialPopupTest, AStepLiftsItsTargetOverTheBlockerAndEndsOnItsLastPress) {
  // The delay leaves a stretch in which the step has been requested but not opened, which the
  // first tap falls into.
  manager->OpenTutorialPopup(0.3f, Step(3), [this] { calls->push_back("opening"); });
  // Until the popup opens the blocker swallows the press.
  engine.Tap(TargetPoint());
  EXPECT_TRUE(TakeCalls().empty());
  engine.StepSeconds(0.3);
  // One more frame after the delay, so that the popup has opened before its instance is read.
  engine.Step();
  game::TutorialPopup* popup = game::TutorialPopup::Instance();
  ASSERT_NE(popup, nullptr);
  // Exactly one entry: the opening callback ran once, and the early tap did not turn up late as a
  // click.
  EXPECT_EQ(TakeCalls(), Calls{"opening"});
  // The lift has two parts on the target, a canvas with its own sorting order and a raycaster.
  // Both are checked again as gone once the step has ended.
  EXPECT_EQ(TargetSorting(), game::TutorialPopup::kHighlightSortingOrder);
  EXPECT_NE(target->GetComponent<ui::GraphicRaycaster>(), nullptr);
  ASSERT_TRUE(popup->tutorialHand);
  EXPECT_TRUE(popup->tutorialHand->activeInHierarchy());
  Settle();
  engine::Vec3 hand = popup->tutorialHand->transform().position();
  engine::Vec3 at = target->transform().position();
  EXPECT_NEAR(hand.x, at.x, 0.01f);
  EXPECT_GE(hand.y, at.y - 0.01f);
  EXPECT_LT(hand.y, at.y + 30.0f) << "bobs just above its target";

  // The step asks for three presses and `clickCount` holds those still to come: two taps take it
  // from 3 to 1, and the step must still be current.
  engine.Tap(TargetPoint());
  engine.Tap(TargetPoint());
  EXPECT_EQ(TakeCalls(), (Calls{"click", "click"}));
  EXPECT_TRUE(popup->currentTutorial.has_value());
  EXPECT_EQ(popup->clickCount, 1);
  engine.Tap(TargetPoint());
  EXPECT_EQ(TakeCalls(), (Calls{"click", "step closed"}));
  // Checked before settling: ending the step clears its state, the hand, the lift and the blocker
  // without waiting for the popup to finish closing. Only the popup's own activity is checked
  // after the settle.
  EXPECT_FALSE(popup->currentTutorial.has_value());
  EXPECT_FALSE(popup->tutorialHand->activeSelf());
  EXPECT_EQ(TargetSorting(), -1);
  EXPECT_EQ(target->GetComponent<ui::GraphicRaycaster>(), nullptr);
  EXPECT_FALSE(manager->tutorialBlocker()->activeInHierarchy());
  Settle();
  EXPECT_FALSE(IsActive("TutorialPopup"));
  // The control works as before, and the step stays ended.
  engine.Tap(TargetPoint());
  EXPECT_EQ(TakeCalls(), Calls{"click"});
}

// Three things are checked for the key: it does not reach the menu, it does not close the popup,
// and it does not count as a press of the target.
TEST_F(TutorialPopupTest, TheBackKeyStopsAtTheStepAndLeavesItShown) {
  manager->OpenTutorialPopup(0, Step(1), nullptr);
  Settle();
  EXPECT_EQ(manager->openedPopups(), std::vector<std::string>{"TutorialPopup"});
  EXPECT_EQ(manager->GetTopPopup(), "TutorialPopup");
  engine.PressKey(engine::KeyCode::Escape);
  EXPECT_TRUE(TakeCalls().empty()) << "the menu under the step never hears the key";
  Settle();
  EXPECT_TRUE(IsActive("TutorialPopup"));
  EXPECT_TRUE(game::TutorialPopup::Instance()->currentTutorial.has_value());
  // The menu's buttons are off under the popup; its lifted control is not.
  EXPECT_FALSE(ScreenOf(*manager, "Menu")->buttons.empty());
  EXPECT_TRUE(button->interactable());
  // The step asked for one press, so this tap ending it shows that the key changed nothing in the
  // count.
  engine.Tap(TargetPoint());
  EXPECT_EQ(TakeCalls(), (Calls{"click", "step closed"}));
  Settle();
  EXPECT_TRUE(manager->openedPopups().empty());
  EXPECT_TRUE(button->interactable()) << "the menu's buttons are back on";
}

// A step asked for while another is shown: straight away (it waits in the
// open popup), or by the shown step's close callback after a delay (the popup
// closes meanwhile and opens again). Either way it is shown whole, and once it
// ends nothing opens again.
TEST_F(TutorialPopupTest, AStepAskedForWhileAnotherIsShownIsShownWhole) {
  struct Case {
    const char* name;
    bool fromTheCloseCallback;
    float delay;
  };
  // The four cases run on one fixture, so each pass has to leave no popup, request or lift behind
  // for the next. Each pass taps twice, once to end A and once to end B.
  for (const Case& c : {Case{"while shown", false, 0}, Case{"while shown, after a delay", false, 0.4f},
                        Case{"from the close callback", true, 0},
                        Case{"from the close callback, delayed", true, 0.4f}}) {
    SCOPED_TRACE(c.name);
    // B is made first because A's replaced callback holds a copy of it.
    game::TutorialStruct b = Step(1, "B");
    game::TutorialStruct a = Step(1, "A");
    if (c.fromTheCloseCallback) {
      // Replaces the callback that `Step` made, so it has to record "A closed" itself. It refers
      // to `c` by reference, which holds because A is ended within the same pass of the loop.
      a.closeFunction = [&, b] {
        calls->push_back("A closed");
        manager->OpenTutorialPopup(c.delay, b, nullptr);
      };
    }
    manager->OpenTutorialPopup(0, a, nullptr);
    Settle();
    if (!c.fromTheCloseCallback) {
      manager->OpenTutorialPopup(c.delay, b, nullptr);
      Settle();
    }
    engine.Tap(TargetPoint());
    // The press that ends A must not count for B as well. B needs only one press, so a double
    // count would add "B closed" here.
    EXPECT_EQ(TakeCalls(), (Calls{"click", "A closed"}));
    Settle();
    game::TutorialPopup* popup = game::TutorialPopup::Instance();
    ASSERT_TRUE(popup->currentTutorial.has_value());
    EXPECT_TRUE(IsActive("TutorialPopup"));
    // Nothing left in `runningAnimation` means the opening has finished, so the checks below see
    // the popup in its final state and not halfway in.
    EXPECT_FALSE(popup->runningAnimation);
    engine::Transform* dim = popup->transform().Find("Backdrop");
    ASSERT_NE(dim, nullptr);
    EXPECT_TRUE(dim->gameObject().activeInHierarchy()) << "the dimming";
    EXPECT_TRUE(popup->tutorialHand->activeInHierarchy());
    EXPECT_TRUE(IsActive("SkipButton"));
    EXPECT_TRUE(engine.Find("SkipButton")->GetComponent<ui::Button>()->interactable());
    EXPECT_TRUE(manager->tutorialBlocker()->activeInHierarchy());
    EXPECT_EQ(TargetSorting(), game::TutorialPopup::kHighlightSortingOrder);
    // One entry although two steps were asked for: the popup must not be listed twice, nor wait in
    // the request queue.
    EXPECT_EQ(manager->openedPopups(), std::vector<std::string>{"TutorialPopup"});
    EXPECT_TRUE(manager->requestToOpenPopups().empty());

    engine.Tap(TargetPoint());
    EXPECT_EQ(TakeCalls(), (Calls{"click", "B closed"}));
    Settle();
    EXPECT_FALSE(IsActive("TutorialPopup")) << "no second opening waits in the queue";
    EXPECT_TRUE(manager->openedPopups().empty());
    EXPECT_TRUE(manager->requestToOpenPopups().empty());
    EXPECT_FALSE(manager->tutorialBlocker()->activeInHierarchy());
  }
}

// Calls `ShowTutorial` on the open popup directly, so the waiting place is tested without the
// manager's queue. C overwrites B there, and B's close callback never runs.
TEST_F(TutorialPopupTest, OneStepWaitsAndTheLatestWaitingStepWins) {
  manager->OpenTutorialPopup(0, Step(1, "A"), nullptr);
  Settle();
  game::TutorialPopup* popup = game::TutorialPopup::Instance();
  // A sibling of the target that belongs to C alone, to show that additional objects are lifted
  // and released with their step.
  auto extra = ui::RectTransform::Create("Extra", ui::RectTransform::Of(*target)->parentRect());
  game::TutorialStruct b = Step(1, "B");
  // Two presses, where B wants one, so the count read below tells which of them was taken up.
  game::TutorialStruct c = Step(2, "C");
  c.AddAdditionalObjects({&extra->gameObject()});
  popup->ShowTutorial(b);
  popup->ShowTutorial(c);
  engine.Tap(TargetPoint());
  EXPECT_EQ(TakeCalls(), (Calls{"click", "A closed"}));
  ASSERT_TRUE(popup->currentTutorial.has_value());
  EXPECT_EQ(popup->clickCount, 2) << "C is shown at once";
  EXPECT_FALSE(popup->nextTutorial.has_value());
  auto* extraCanvas = extra->gameObject().GetComponent<ui::Canvas>();
  ASSERT_NE(extraCanvas, nullptr);
  EXPECT_EQ(extraCanvas->sortingOrder(), game::TutorialPopup::kHighlightSortingOrder);
  // A and C share this target. The end of A must not take away the lift that C needs, even a frame
  // later.
  engine.Step();
  EXPECT_EQ(TargetSorting(), game::TutorialPopup::kHighlightSortingOrder);
  // A's press handler stays on the button and is not added twice.
  engine.Tap(TargetPoint());
  // A single handler takes C's count from 2 to 1 here. A handler added twice would take it to 0
  // and close C on this tap.
  EXPECT_EQ(TakeCalls(), Calls{"click"});
  engine.Tap(TargetPoint());
  EXPECT_EQ(TakeCalls(), (Calls{"click", "C closed"}));
  engine.Step();
  EXPECT_EQ(extra->gameObject().GetComponent<ui::Canvas>(), nullptr);
}

TEST_F(TutorialPopupTest, AStepOnAControlOfAnOpenPopupEndsOnItsPress) {
  Popup("Energy Popup", 20);
  manager->OpenPopup("Energy Popup");
  Settle();
  // Forgets what opening the popup recorded, so that only the taps are compared.
  TakeCalls();
  // Has to come before `Step` is called, since the step takes its target from this field.
  target = &ScreenOf<screen_test::TestPopup>(*manager, "Energy Popup")->buttons.at(0)->buttonComponent->gameObject();
  ui::RectTransform::Of(*target)->SetAnchoredPosition(engine::Vec2(-400, 200));
  // Has its own text, so the expected list also shows that the menu's button, which would record
  // "click", was not the one pressed.
  engine::ScopedConnection energyClicked =
      target->GetComponent<ui::Button>()->onClick().Add([this] { calls->push_back("energy click"); });
  manager->OpenTutorialPopup(0, Step(1), nullptr);
  Settle();
  // The control sits in a popup that itself lies under the tutorial, so it must have stayed
  // enabled, or the tap could not end the step.
  ASSERT_TRUE(target->GetComponent<ui::Button>()->interactable());
  engine.Tap(TargetPoint());
  EXPECT_EQ(TakeCalls(), (Calls{"energy click", "step closed"}));
  Settle();
  EXPECT_FALSE(IsActive("TutorialPopup"));
  EXPECT_TRUE(IsActive("Energy Popup"));
}

TEST_F(TutorialPopupTest, WhileTheGameIsPausedThePopupStillOpensAndTheHandBobs) {
  // The time scale is shared by the whole process, which is why the test puts it back to 1 at its
  // end.
  engine::Time::SetTimeScale(0);
  manager->OpenTutorialPopup(0, Step(1), nullptr);
  Settle();
  game::TutorialPopup* popup = game::TutorialPopup::Instance();
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(popup->runningAnimation) << "opens on real time";
  // Start values outside any possible position, so the first sample replaces both.
  float low = 1e9f, high = -1e9f;
  for (int i = 0; i < 40; ++i) {
    engine.Step();
    float y = popup->tutorialHand->transform().position().y;
    low = std::min(low, y);
    high = std::max(high, y);
  }
  // 22 reference pixels at a quarter of the reference size.
  EXPECT_GT(high - low, 4.0f);
  // The lowest point is the target's own height, so the hand moves only upwards from there.
  EXPECT_NEAR(low, target->transform().position().y, 0.5f);
  engine.Tap(TargetPoint());
  EXPECT_EQ(TakeCalls(), (Calls{"click", "step closed"}));
  Settle();
  EXPECT_FALSE(IsActive("TutorialPopup"));
  engine::Time::SetTimeScale(1);
}

TEST_F(TutorialPopupTest, SkippingEndsTheTutorialAndSavesBeforeTheStepIsHidden) {
  // Without a stored state the callback would read the default of -1, so a 9 in its text can only
  // come from a save made during this test.
  game::ProtectedPlayerPrefs::DeleteAll();
  engine::GameObject::Create("ConfigDatabase")->AddComponent<game::ConfigDatabase>();
  auto* profile = engine::GameObject::Create("Profile")->AddComponent<game::Profile>();
  game::AnalyticsManager::Initialize();
  profile->tutorialState = game::TutorailStates::spin;
  game::TutorialStruct step = Step(1);
  // Takes its reading at the moment of closing. It records the state in memory and the stored one
  // side by side, which shows that both were already updated when the callback ran.
  step.closeFunction = [this, profile] {
    calls->push_back("closed, state " + std::to_string(static_cast<int>(profile->tutorialState)) + ", stored " +
                     std::to_string(game::ProtectedPlayerPrefs::GetInt("tutorial", -1)));
  };
  manager->OpenTutorialPopup(0, step, nullptr);
  Settle();
  // Puts a second step in the waiting place, to see that skipping does not bring it up.
  game::TutorialPopup::Instance()->ShowTutorial(Step(1, "waiting"));
  engine::ui::Button* skip = engine.Find("SkipButton")->GetComponent<engine::ui::Button>();
  ASSERT_TRUE(skip->interactable());
  engine.Tap(ui::RectTransform::Of(skip->gameObject())->worldRect().center());
  // A single entry: the target's click handler did not run, and neither did the close callback of
  // the waiting step.
  EXPECT_EQ(TakeCalls(), Calls{"closed, state 9, stored 9"});
  Settle();
  EXPECT_FALSE(IsActive("TutorialPopup")) << "the waiting step is dropped with the tutorial";
  EXPECT_FALSE(game::TutorialPopup::Instance()->currentTutorial.has_value());
  std::ifstream in(engine::Application::persistentDataPath() / game::ServiceEventLog::kFileName);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The event name is matched letter for letter as it is written to the log, so its spelling here
  // must follow the sender's.
  EXPECT_NE(all.find("tutorial_skip_succes"), std::string::npos) << all;
}

// Sum of the differences of red, green and blue, from 0 to 765; alpha is ignored. The colour's
// channels are fractions and are scaled to bytes first.
unsigned Distance(const std::uint8_t* p, engine::Color c) {
  return static_cast<unsigned>(std::abs(p[0] - c.r * 255) + std::abs(p[1] - c.g * 255) + std::abs(p[2] - c.b * 255));
}
// The bytes widen to int before the subtraction, so a negative difference is handled by `abs`. Two
// pixels that differ by 10 in each channel are 30 apart.
unsigned Apart(const std::uint8_t* p, const std::uint8_t* q) {
  return static_cast<unsigned>(std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]));
}
// Also 0 to 765, with the three channels weighted alike.
unsigned Brightness(const std::uint8_t* p) { return p[0] + p[1] + p[2]; }

// Window pixels (from the lower left) to the captured frame's rows (from the top).
const std::uint8_t* At(const engine::Image& frame, engine::Vec2 point) {
  // Rows are counted from 0, hence the extra 1: in a frame 270 high, a point at y 250 is in row
  // 270 - 1 - 250 = 19.
  return frame.Pixel(static_cast<int>(point.x), frame.height - 1 - static_cast<int>(point.y));
}

TEST_F(TutorialPopupTest, ScreenshotDimsTheMenuAndShowsTheHandOverTheBrightControl) {
  if (!engine.engine().window()) GTEST_SKIP() << "no offscreen GL here";
  // A bright menu in the game's colours under the veil, so that the dimming reads.
  ui::DefaultControls::SetStyle(game::Palette::ControlStyle());
  ui::RectTransform* menu = ui::RectTransform::Of(*target)->parentRect();
  ui::Image* sky = ui::DefaultControls::CreateImage(*menu);
  sky->SetColor(engine::Color::FromHex(0x8FD0F2));
  sky->rectTransform().StretchToParent();
  // The sky goes to the back and the card to index 1, just in front of it, so the menu's own
  // controls stay in front of both.
  sky->transform().SetAsFirstSibling();
  ui::Image* card = ui::DefaultControls::CreatePanel(*menu, engine::Vec2(900, 500));
  card->transform().SetSiblingIndex(1);
  engine.Step();
  // A capture is requested first and filled by the next step, so each request needs a step after
  // it.
  engine::Graphics::RequestCapture();
  engine.Step();
  // A copy, because the capture made later replaces the one held by the engine.
  const engine::Image before = engine::Graphics::LastCapture();

  manager->OpenTutorialPopup(0, Step(1), nullptr);
  Settle();
  std::filesystem::path path = std::filesystem::current_path() / "tutorial_popup.png";
  // Removes the picture of an earlier run, so that finding the file proves it was written now.
  std::filesystem::remove(path);
  engine::Graphics::RequestScreenshot(path.string());
  engine::Graphics::RequestCapture();
  engine.Step();
  ASSERT_TRUE(std::filesystem::exists(path)) << path;
  const engine::Image& after = engine::Graphics::LastCapture();
  // With equal widths the same window point can be compared in both frames.
  ASSERT_EQ(after.width, before.width);

  // The sky in the upper left and the card in the middle are dimmed.
  for (engine::Vec2 point : {engine::Vec2(20, 250), engine::Vec2(240, 135)}) {
    SCOPED_TRACE(testing::Message() << point.x << "," << point.y);
    // At least a quarter of the brightness must go: a pixel summing to 600 before has to be below
    // 450 after.
    EXPECT_LT(Brightness(At(after, point)), Brightness(At(before, point)) * 3 / 4);
  }
  // The lifted control shows as bright as before, and still pressable.
  engine::Vec2 control = TargetPoint() + engine::Vec2(-30, -8);
  EXPECT_LT(Apart(At(after, control), At(before, control)), 20u);
  // The hand's glove sits over the control's upper part, where the menu was not cream.
  engine::Vec2 finger = ui::RectTransform::Of(*engine.Find("Finger"))->worldRect().center();
  // Both checks are needed: the hand's colour is there now, and it was clearly not there before,
  // so the hand must have brought it.
  EXPECT_LT(Distance(At(after, finger), engine::Color::FromHex(0xFFF3E0)), 40u);
  EXPECT_GT(Distance(At(before, finger), engine::Color::FromHex(0xFFF3E0)), 60u);
}

}  // namespace
