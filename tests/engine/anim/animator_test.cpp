#include <cctype>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"
#include "support/test_engine.h"

using engine::Animator;
using engine::AnimatorController;
using engine::AnimatorUpdateMode;
using engine::GameObject;
using engine::Vec3;
using testing::ElementsAre;
using testing_support::TestEngine;

namespace {

// Frames of an exact binary length, so normalized times compare exactly.
constexpr double kDt = 0.125;

// Formats a layer's state as its name and normalized time with three decimals, the form the
// expectations compare. snprintf cuts a name too long for the buffer instead of overrunning it.
std::string Now(const Animator& animator, int layer = 0) {
  auto info = animator.GetCurrentAnimatorStateInfo(layer);
  char text[64];
  std::snprintf(text, sizeof text, "%s@%.3f", info.name.c_str(), info.normalizedTime);
  return text;
}

// A screen: "Close" (the default) and "Open", half a second each, switched by
// the bool "IsOpen"; "Open" scales the child "Panel" from 0 to 1.
std::shared_ptr<AnimatorController> ScreenController() {
  auto c = std::make_shared<AnimatorController>();
  c->AddBool("IsOpen");
  auto& layer = c->layer(0);
  auto& close = layer.AddState("Close", 0.5f);
  // `close` is used again after this call, so adding a state must leave references to earlier ones
  // valid.
  auto& open = layer.AddState("Open", 0.5f);
  // Key times are seconds into the state, not normalized: 0.5 is the end of this half-second
  // state, and normalized 0.5 falls at 0.25 s, where the scale is 0.5.
  open.AddTrack<Vec3>("Panel").AddKey(0, Vec3(0)).AddKey(0.5f, Vec3(1)).BindLocalScale();
  close.AddTrack<Vec3>("Panel").AddKey(0, Vec3(1)).AddKey(0.5f, Vec3(0)).BindLocalScale();
  // Neither transition has an exit time, so the bool alone decides, at any point of the state.
  close.AddTransition("Open").If("IsOpen");
  open.AddTransition("Close").IfNot("IsOpen");
  return c;
}

// `t` is declared first so that the engine exists before the objects below it are created.
struct AnimatorTest : testing::Test {
  TestEngine t;
  GameObject* screen = GameObject::Create("Screen");
  GameObject* panel = GameObject::Create("Panel", &screen->transform());

  Animator* Add(std::shared_ptr<AnimatorController> controller, GameObject* on = nullptr) {
    return (on ? on : screen)->AddComponent<Animator>(std::move(controller));
  }
  // Steps `frames` frames and notes the state after each.
  std::vector<std::string> Run(const Animator& a, int frames, int layer = 0) {
    // Notes the state after single frames, so one that lasts just a frame is still seen.
    std::vector<std::string> seen;
    for (int i = 0; i < frames; ++i) {
      t.Step(1, kDt);
      seen.push_back(Now(a, layer));
    }
    return seen;
  }
  float PanelScale() const { return panel->transform().localScale().x; }
};

// A frame is 0.125 s of a 0.5 s state, hence steps of 0.250. Normalized time is not capped at 1:
// it runs on to 1.250 while the pose stays at its end.
TEST_F(AnimatorTest, BoolSwitchesStatesAndTheOpenStateRunsToOne) {
  Animator* a = Add(ScreenController());
  EXPECT_EQ(Now(*a), "Close@0.000");
  a->SetBool("IsOpen", true);
  // The state left advances one more frame; the one entered starts at 0.
  EXPECT_THAT(Run(*a, 6),
              ElementsAre("Open@0.000", "Open@0.250", "Open@0.500", "Open@0.750", "Open@1.000", "Open@1.250"));
  EXPECT_FLOAT_EQ(PanelScale(), 1);  // a state that does not loop holds its end
  a->SetBool("IsOpen", false);
  EXPECT_THAT(Run(*a, 3), ElementsAre("Close@0.000", "Close@0.250", "Close@0.500"));
  EXPECT_FLOAT_EQ(PanelScale(), 0.5f);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Close"));
}

TEST_F(AnimatorTest, ParametersSetDuringAFrameActInTheNext) {
  Animator* a = Add(ScreenController());
  t.Step(1, kDt);
  a->SetBool("IsOpen", true);
  EXPECT_EQ(Now(*a), "Close@0.250");  // nothing moves until the next evaluation
  EXPECT_TRUE(a->GetBool("IsOpen"));
  t.Step(1, kDt);
  EXPECT_EQ(Now(*a), "Open@0.000");
  // Entering "Open" writes its first key in the same frame, so the panel is at 0 and not at a
  // value left by "Close".
  EXPECT_FLOAT_EQ(PanelScale(), 0);
}

TEST_F(AnimatorTest, TriggerIsConsumedByTheTransitionThatTakesIt) {
  auto c = std::make_shared<AnimatorController>();
  c->AddTrigger("Tap");
  auto& idle = c->layer(0).AddState("Idle", 1, true);
  auto& tap = c->layer(0).AddState("Tap", 0.25f);
  idle.AddTransition("Tap").If("Tap");
  tap.AddTransition("Idle").ExitTime(1);
  Animator* a = Add(c);

  a->SetTrigger("Tap");
  EXPECT_THAT(Run(*a, 4), ElementsAre("Tap@0.000", "Tap@0.500", "Idle@0.000", "Idle@0.125"));

  // A trigger set while nothing tests it waits for a transition that does.
  t.Step(1, kDt);
  a->SetTrigger("Tap");
  EXPECT_THAT(Run(*a, 4), ElementsAre("Tap@0.000", "Tap@0.500", "Idle@0.000", "Idle@0.125"));

  // Cleared before an evaluation has seen it, the trigger has no effect and "Idle" runs on.
  a->SetTrigger("Tap");
  a->ResetTrigger("Tap");
  EXPECT_THAT(Run(*a, 1), ElementsAre("Idle@0.250"));
}

TEST_F(AnimatorTest, AnyStateTransitionLeavesEveryStateButDoesNotRestartItsOwn) {
  auto c = std::make_shared<AnimatorController>();
  c->AddBool("Disappear").AddTrigger("Flash");
  c->layer(0).AddState("Shown", 1, true);
  c->layer(0).AddState("Gone", 1, true);
  c->layer(0).AddAnyStateTransition("Gone").If("Disappear");
  c->layer(0).AddAnyStateTransition("Shown").If("Flash").CanTransitionToSelf();
  Animator* a = Add(c);

  // The bool stays true for three frames, yet "Gone" is not restarted: an any-state transition
  // skips its own target unless CanTransitionToSelf is set, as it is for "Shown".
  a->SetBool("Disappear", true);
  EXPECT_THAT(Run(*a, 3), ElementsAre("Gone@0.000", "Gone@0.125", "Gone@0.250"));
  // Must be off before the flash, or the other any-state transition would pull "Shown" back to
  // "Gone".
  a->SetBool("Disappear", false);
  t.Step(1, kDt);
  a->SetTrigger("Flash");
  EXPECT_THAT(Run(*a, 2), ElementsAre("Shown@0.000", "Shown@0.125"));
  a->SetTrigger("Flash");  // restarts the state it is in
  EXPECT_THAT(Run(*a, 1), ElementsAre("Shown@0.000"));
}

TEST_F(AnimatorTest, ExitTimeWaitsForTheStateAndOnALoopComesRoundEachPass) {
  auto c = std::make_shared<AnimatorController>();
  c->AddBool("Go");
  auto& intro = c->layer(0).AddState("Intro", 0.5f);
  auto& loop = c->layer(0).AddState("Loop", 1, true);
  c->layer(0).AddState("Out", 1);
  intro.AddTransition("Loop").ExitTime(0.75f);
  loop.AddTransition("Out").If("Go").ExitTime(0.5f);
  Animator* a = Add(c);

  // "Intro" would reach 0.750, its exit time, in the third frame, so that frame already shows
  // "Loop".
  EXPECT_THAT(Run(*a, 4), ElementsAre("Intro@0.250", "Intro@0.500", "Loop@0.000", "Loop@0.125"));
  // "Go" comes after the loop's half: it waits for the next pass's half.
  EXPECT_THAT(Run(*a, 3), ElementsAre("Loop@0.250", "Loop@0.375", "Loop@0.500"));
  t.Step(1, kDt);
  // The loop stands at 0.625 here, past its exit time of 0.5. The next chance is 1.5, seven frames
  // later; until then "Go" being set is not enough.
  a->SetBool("Go", true);
  EXPECT_THAT(Run(*a, 7), ElementsAre("Loop@0.750", "Loop@0.875", "Loop@1.000", "Loop@1.125", "Loop@1.250",
                                      "Loop@1.375", "Out@0.000"));
}

// The clock an animator follows against the time scale and its speed.
struct ClockCase {
  const char* name;
  AnimatorUpdateMode mode;
  float timeScale;
  float speed;
  // The text Now() gives after four frames, or 0.5 s: a quarter of the 2 s state at normal pace.
  const char* after4Frames;
};

void PrintTo(const ClockCase& c, std::ostream* os) {
  *os << c.name;
}

// The fixture already derives from testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class AnimatorClock : public AnimatorTest, public testing::WithParamInterface<ClockCase> {};

TEST_P(AnimatorClock, NormalizedTimeFollowsItsClock) {
  const ClockCase& c = GetParam();
  auto controller = std::make_shared<AnimatorController>();
  controller->layer(0).AddState("Spin", 2, true);
  Animator* a = Add(controller);
  a->SetUpdateMode(c.mode);
  a->SetSpeed(c.speed);
  engine::Time::SetTimeScale(c.timeScale);
  t.Step(4, kDt);
  EXPECT_EQ(Now(*a), c.after4Frames);
}

// Time scale 0 stops the Normal clock but not UnscaledTime. The animator's own speed acts on
// UnscaledTime too: 2 gives 0.500 in the same four frames, and 0 holds the state at 0.000.
INSTANTIATE_TEST_SUITE_P(
    Modes, AnimatorClock,
    testing::Values(ClockCase{"normal", AnimatorUpdateMode::Normal, 1, 1, "Spin@0.250"},
                    ClockCase{"normalPaused", AnimatorUpdateMode::Normal, 0, 1, "Spin@0.000"},
                    ClockCase{"normalHalfSpeedGame", AnimatorUpdateMode::Normal, 0.5f, 1, "Spin@0.125"},
                    ClockCase{"unscaledPaused", AnimatorUpdateMode::UnscaledTime, 0, 1, "Spin@0.250"},
                    ClockCase{"unscaledDoubleSpeed", AnimatorUpdateMode::UnscaledTime, 0, 2, "Spin@0.500"},
                    ClockCase{"held", AnimatorUpdateMode::UnscaledTime, 1, 0, "Spin@0.000"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, LoopKeepsItsPaceAfterADayOfPlaying) {
  auto c = std::make_shared<AnimatorController>();
  c->layer(0).AddState("Idle", 1, true);
  Animator* a = Add(c);
  // Starts a 1 s loop after 86400 passes. A float has steps of 1/128 there, so adding 1/60 per
  // frame in float would really add 1/64 and end 0.0625 short after 60 frames, outside the
  // tolerance of 0.01.
  a->Play("Idle", 0, 86400);
  t.Step(60, 1.0 / 60);
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 86401, 0.01);
}

TEST_F(AnimatorTest, UnscaledScreenOpensWhilePausedAndNormalOneFreezes) {
  GameObject* other = GameObject::Create("Other");
  // Tracks find "Panel" by path under their own animator's object, so the second screen needs a
  // panel of its own.
  GameObject::Create("Panel", &other->transform());
  Animator* normal = Add(ScreenController());
  Animator* unscaled = Add(ScreenController(), other);
  unscaled->SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
  engine::Time::SetTimeScale(0);
  normal->SetBool("IsOpen", true);
  unscaled->SetBool("IsOpen", true);
  // The first frame enters "Open" and the other four advance it: 4 * 0.125 s is the whole half
  // second.
  t.Step(5, kDt);
  EXPECT_EQ(Now(*normal), "Open@0.000");  // transitions still happen, time stands
  EXPECT_EQ(Now(*unscaled), "Open@1.000");
  EXPECT_FLOAT_EQ(other->transform().Find("Panel")->localScale().x, 1);
}

TEST_F(AnimatorTest, EventsFireAtTheirTimesOncePerLoop) {
  auto c = std::make_shared<AnimatorController>();
  auto& loop = c->layer(0).AddState("Loop", 1, true);
  auto log = std::make_shared<std::vector<std::string>>();
  // Makes a callback that logs its name and the frame number. The shared_ptr is captured by value,
  // so the log lives as long as a callback holds it.
  auto note = [log](const char* what) {
    return [log, what](Animator&) { log->push_back(what + ("@" + std::to_string(engine::Time::frameCount()))); };
  };
  // Added out of time order, yet the events fire in the order of their times.
  loop.AddEvent(0.75f, "late", note("late"));
  loop.AddEvent(0, "start", note("start"));
  loop.AddEvent(0.25f, "quarter");  // no callback: only the animator's event hears it
  Animator* a = Add(c);
  engine::ScopedConnection heard =
      a->animationEvent().Add([log](Animator&, const engine::AnimationEvent& e) { log->push_back("heard " + e.name); });

  t.Step(17, kDt);  // 2.125 s: two whole loops and a bit
  // Frame n ends at n * 0.125 s, so 0.75 s is frame 6, 1 s is frame 8 and 1.75 s is frame 14. The
  // event at 0 fires in the first frame and again when the loop wraps. A callback runs before the
  // animator's signal for the same event.
  EXPECT_THAT(*log, ElementsAre("start@1", "heard start", "heard quarter", "late@6", "heard late",   //
                                "start@8", "heard start", "heard quarter", "late@14", "heard late",  //
                                "start@16", "heard start"));
}

TEST_F(AnimatorTest, EventsOfAStateThatDoesNotLoopFireOnce) {
  auto c = std::make_shared<AnimatorController>();
  int ends = 0;
  c->layer(0).AddState("Once", 0.5f).AddEvent(0.5f, "end", [&ends](Animator&) { ++ends; });
  Add(c);
  // 1.5 s is three times the state's length: its time runs on past the end but does not meet the
  // event again.
  t.Step(12, kDt);
  EXPECT_EQ(ends, 1);
}

TEST_F(AnimatorTest, EventThatPlaysAnotherStateCutsTheRestOfItsState) {
  auto c = std::make_shared<AnimatorController>();
  std::vector<std::string> log;
  auto& intro = c->layer(0).AddState("Intro", 1);
  c->layer(0).AddState("Outro", 1);
  intro.AddEvent(0.25f, "jump", [&log](Animator& a) {
    log.push_back("jump");
    // Play inside a callback replaces the state being evaluated. The rest of its events are
    // dropped, even "after", which is due at the same time, and "Outro" stays at 0.500 until the
    // next frame.
    a.Play("Outro", 0, 0.5f);
  });
  intro.AddEvent(0.25f, "after", [&log](Animator&) { log.push_back("after"); });
  Animator* a = Add(c);
  EXPECT_THAT(Run(*a, 3), ElementsAre("Intro@0.125", "Outro@0.500", "Outro@0.625"));
  EXPECT_THAT(log, ElementsAre("jump"));
}

TEST_F(AnimatorTest, EventThatSwitchesTheObjectOffEndsTheEvaluation) {
  auto c = ScreenController();
  auto& pulse = c->AddLayer("Pulse");
  std::vector<std::string> log;
  auto& hide = pulse.AddState("Hide", 1);
  // The deactivation resets the animator in the middle of its own evaluation. "later", due at the
  // same moment, must not run, and switching the object back on does not resume the frame.
  hide.AddEvent(0.125f, "hide", [&log](Animator& a) {
    log.push_back("hide");
    a.gameObject().SetActive(false);
    a.gameObject().SetActive(true);  // back on, but the frame's evaluation is over
  });
  hide.AddEvent(0.125f, "later", [&log](Animator&) { log.push_back("later"); });
  Animator* a = Add(c);
  a->SetBool("IsOpen", true);
  t.Step(1, kDt);
  EXPECT_THAT(log, ElementsAre("hide"));
  // The deactivation reset every layer and parameter; nothing ran after it.
  EXPECT_EQ(Now(*a, 0), "Close@0.000");
  EXPECT_EQ(Now(*a, 1), "Hide@0.000");
  EXPECT_FALSE(a->GetBool("IsOpen"));
}

TEST_F(AnimatorTest, PlayJumpsToAStateAtANormalizedTimeAndWritesItsPoseAtOnce) {
  Animator* a = Add(ScreenController());
  a->SetBool("IsOpen", true);  // else "Open" would leave for "Close" at once
  a->Play("Open", 0, 0.5f);
  EXPECT_EQ(Now(*a), "Open@0.500");
  EXPECT_FLOAT_EQ(PanelScale(), 0.5f);
  EXPECT_THAT(Run(*a, 1), ElementsAre("Open@0.750"));

  // A state or layer the controller lacks is logged and leaves the current state alone. This
  // controller has one layer, so 3 is out of range.
  a->Play("Missing");
  a->Play("Open", 3);
  EXPECT_EQ(Now(*a), "Open@0.750");
  EXPECT_TRUE(t.LogContains("unknown state 'Missing'"));
  EXPECT_TRUE(t.LogContains("layer 3"));
}

TEST_F(AnimatorTest, LayersPlayIndependentlyAndTheLaterOneWritesLast) {
  auto c = ScreenController();
  auto& pulse = c->AddLayer("Pulse");
  pulse.AddState("Still", 1, true);
  pulse.AddState("Pulse", 1, true).AddTrack<Vec3>("Panel").AddKey(0, Vec3(2)).BindLocalScale();
  Animator* a = Add(c);
  a->Play("Open", 0, 0.5f);
  a->Play("Pulse", 1);
  EXPECT_EQ(Now(*a, 0), "Open@0.500");
  EXPECT_EQ(Now(*a, 1), "Pulse@0.000");
  // Without "IsOpen", layer 0 goes back to "Close" in this frame and writes its first key, a scale
  // of 1. Layer 1 writes after it, so the 2 stands.
  t.Step(1, kDt);
  EXPECT_FLOAT_EQ(PanelScale(), 2);
  EXPECT_EQ(a->layerCount(), 2);
  // Layer 2 is one past the end and gives an info without a name.
  EXPECT_EQ(a->GetCurrentAnimatorStateInfo(2).name, "");
}

TEST_F(AnimatorTest, StateInfoGivesTheLengthOfOnePassAtTheStateSpeed) {
  auto c = std::make_shared<AnimatorController>();
  auto& fast = c->layer(0).AddState("Ink", 2);
  // Length 2 at speed 4 makes a pass of 2 / 4 = 0.5 s, so two frames, 0.25 s, reach 0.500.
  fast.speed = 4;
  Animator* a = Add(c);
  auto info = a->GetCurrentAnimatorStateInfo(0);
  EXPECT_FLOAT_EQ(info.length, 0.5f);
  EXPECT_FALSE(info.loop);
  t.Step(2, kDt);
  EXPECT_EQ(Now(*a), "Ink@0.500");
}

TEST_F(AnimatorTest, DisablingStopsEvaluationAndReturnsToTheDefaults) {
  Animator* a = Add(ScreenController());
  a->SetBool("IsOpen", true);
  t.Step(3, kDt);
  // Disabling puts the state and the parameters back to their defaults at once, without a frame in
  // between.
  a->SetEnabled(false);
  EXPECT_EQ(Now(*a), "Close@0.000");
  EXPECT_FALSE(a->GetBool("IsOpen"));
  t.Step(2, kDt);
  EXPECT_EQ(Now(*a), "Close@0.000");

  // Keeping the state across a deactivation of the object.
  a->SetEnabled(true);
  a->SetKeepStateOnDisable(true);
  a->SetBool("IsOpen", true);
  // Enters "Open" at 0 and reaches 0.500. The two frames while the screen is off do not count, so
  // the first one after it is switched on gives 0.750.
  t.Step(3, kDt);
  screen->SetActive(false);
  t.Step(2, kDt);
  EXPECT_EQ(Now(*a), "Open@0.500");
  screen->SetActive(true);
  EXPECT_TRUE(a->GetBool("IsOpen"));
  EXPECT_THAT(Run(*a, 1), ElementsAre("Open@0.750"));
}

TEST_F(AnimatorTest, UnknownOrMistypedParametersAreLoggedOnceAndIgnored) {
  Animator* a = Add(ScreenController());
  a->SetBool("Missing", true);
  a->SetBool("Missing", true);
  a->SetInteger("IsOpen", 3);
  EXPECT_FALSE(a->GetBool("IsOpen"));
  EXPECT_EQ(a->GetInteger("Missing"), 0);
  // Counts the message after two sets and one get of the same missing name: repeats must not log
  // it again.
  int missing = 0;
  for (const auto& line : t.logLines()) missing += line.find("no parameter 'Missing'") != std::string::npos;
  EXPECT_EQ(missing, 1);
  EXPECT_TRUE(t.LogContains("parameter 'IsOpen' is a bool, not a int"));
}

TEST_F(AnimatorTest, ParametersOfEveryTypeDriveTheirConditions) {
  auto c = std::make_shared<AnimatorController>();
  c->AddInteger("state", -1).AddFloat("speed", 0);
  auto& idle = c->layer(0).AddState("Idle", 1, true);
  auto& happy = c->layer(0).AddState("Happy", 1, true);
  c->layer(0).AddState("Run", 1, true);
  idle.AddTransition("Happy").Equals("state", 2);
  // Conditions chained on one transition must all hold. With state 3 the first does, but speed 0
  // is not above 0.5, so "Happy" stays until the speed is set.
  happy.AddTransition("Run").NotEqual("state", 2).Greater("speed", 0.5f);
  happy.AddTransition("Idle").Less("speed", -0.5f);
  Animator* a = Add(c);
  EXPECT_EQ(a->GetInteger("state"), -1);
  a->SetInteger("state", 2);
  EXPECT_THAT(Run(*a, 1), ElementsAre("Happy@0.000"));
  a->SetInteger("state", 3);  // not yet fast enough
  EXPECT_THAT(Run(*a, 1), ElementsAre("Happy@0.125"));
  a->SetFloat("speed", 1);
  EXPECT_FLOAT_EQ(a->GetFloat("speed"), 1);
  EXPECT_THAT(Run(*a, 1), ElementsAre("Run@0.000"));
}

TEST_F(AnimatorTest, EvaluatesBeforeUpdateSoBehavioursReadThisFramesState) {
  auto seen = std::make_shared<std::vector<std::string>>();
  struct Reader : engine::Behaviour {
    Animator* animator = nullptr;
    std::shared_ptr<std::vector<std::string>> seen;
    void Update() override { seen->push_back(Now(*animator)); }
  };
  Animator* a = Add(ScreenController());
  auto* reader = screen->AddComponent<Reader>();
  // Both fields are set before the first step, since Update dereferences them.
  reader->animator = a;
  reader->seen = seen;
  t.Step(2, kDt);
  // A first reading of 0.250, not 0.000, shows that the animator was evaluated before Update ran
  // in that frame.
  EXPECT_THAT(*seen, ElementsAre("Close@0.250", "Close@0.500"));
}

// How the screens use it: set "IsOpen", then check at once and once per
// frame until "Open" (or "Close") stands at normalized time 1 or more.
struct ScreenFlow : engine::Behaviour {
  Animator* animator = nullptr;
  std::vector<std::string> log;

  // The state name is taken by value because the coroutine can outlive the call: a reference could
  // dangle after the first suspension.
  engine::Routine WaitFor(std::string state) {
    auto done = [this, state] {
      auto info = animator->GetCurrentAnimatorStateInfo(0);
      // The name has to be tested along with the time. Right after SetBool the old state is still
      // current and may itself stand at 1 or more.
      return info.IsName(state) && info.normalizedTime >= 1;
    };
    while (!done()) co_await engine::NextFrame{};
    log.push_back(state + " ended@" + std::to_string(engine::Time::frameCount()));
  }
  engine::Routine OpenThenClose() {
    animator->SetBool("IsOpen", true);
    co_await WaitFor("Open");
    animator->SetBool("IsOpen", false);
    co_await WaitFor("Close");
  }
};

TEST_F(AnimatorTest, ScreenOpensAndClosesThroughItsStates) {
  Animator* a = Add(ScreenController());
  auto* flow = screen->AddComponent<ScreenFlow>();
  flow->animator = a;
  t.Step(1, kDt);
  flow->StartRoutine(flow->OpenThenClose());
  // Frame 2 enters "Open" at 0; four frames of 0.125 s reach 1 in frame 6.
  t.Step(12, kDt);
  // "Close" is asked for in frame 6, entered in frame 7 and reaches 1 four frames later, in frame
  // 11.
  EXPECT_THAT(flow->log, ElementsAre("Open ended@6", "Close ended@11"));
  EXPECT_FLOAT_EQ(PanelScale(), 0);
}

// How the ink transition uses it: play a state, wait a frame, then wait the
// state's length in real time, also while the game is paused.
struct InkWait : engine::Behaviour {
  Animator* animator = nullptr;
  std::vector<std::string> log;
  engine::Routine Show() {
    animator->Play("InkFlow");
    co_await engine::NextFrame{};
    float length = animator->GetCurrentAnimatorStateInfo(0).length;
    log.push_back("length " + std::to_string(length));
    // Waits in real time, since a wait on scaled time would not end while the time scale is 0.
    co_await engine::RealSeconds{length};
    log.push_back(Now(*animator));
  }
};

TEST_F(AnimatorTest, InkTransitionWaitsItsStateLengthInRealTime) {
  auto c = std::make_shared<AnimatorController>();
  c->layer(0).AddState("Idle", 1);
  c->layer(0).AddState("InkFlow", 0.5f);
  Animator* a = Add(c);
  // Has to match the real-time wait: on the Normal clock the ink would stand still at time scale
  // 0.
  a->SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
  auto* ink = screen->AddComponent<InkWait>();
  ink->animator = a;
  engine::Time::SetTimeScale(0);
  t.Step(1, kDt);
  ink->StartRoutine(ink->Show());
  // The play comes after frame 1. Frame 2 reads the length with the state at 0.250; 0.5 s is four
  // more frames, and by frame 6 the state has advanced five times, to 1.250.
  t.Step(8, kDt);
  // The wait begins a frame after the play, so the ink has fully flowed.
  EXPECT_THAT(ink->log, ElementsAre("length 0.500000", "InkFlow@1.250"));
}

// A pose that time no longer changes is not evaluated again until something
// could change it, yet reads and acts as if it had been.
struct AnimatorRest : AnimatorTest {
  // Members of the base are built first, so `t` is ready when this asks it for the system.
  engine::AnimationSystem& system = *t.engine().GetSystem<engine::AnimationSystem>();
};

TEST_F(AnimatorRest, AFinishedStateRestsAndItsTimeRunsOn) {
  Animator* a = Add(ScreenController());
  EXPECT_THAT(Run(*a, 6), ElementsAre("Close@0.250", "Close@0.500", "Close@0.750", "Close@1.000", "Close@1.250",
                                      "Close@1.500"));
  EXPECT_TRUE(a->isResting());
  // A resting animator drops out of the system's count, while its state still reads the time it
  // would have reached.
  EXPECT_EQ(system.animatorCount(), 0u);
  a->SetBool("IsOpen", false);  // no change: it rests on
  EXPECT_TRUE(a->isResting());
  a->SetBool("IsOpen", true);
  // Waking does not lose the time spent at rest: the state still reads 1.500, and the transition
  // waits for the next frame as usual.
  EXPECT_FALSE(a->isResting());
  EXPECT_EQ(Now(*a), "Close@1.500");
  EXPECT_THAT(Run(*a, 2), ElementsAre("Open@0.000", "Open@0.250"));
  EXPECT_FLOAT_EQ(PanelScale(), 0.25f);
}

TEST_F(AnimatorRest, AnAnimatedTransformMovedFromOutsideIsWrittenOverNextFrame) {
  Animator* a = Add(ScreenController());
  t.Step(5, kDt);
  ASSERT_TRUE(a->isResting());
  panel->transform().SetLocalScale(Vec3(3));
  // Writing the transform wakes the animator at once, but the written value stays until the next
  // evaluation puts back the end of "Close", which is 0.
  EXPECT_FALSE(a->isResting());
  EXPECT_FLOAT_EQ(PanelScale(), 3);
  t.Step(1, kDt);
  EXPECT_FLOAT_EQ(PanelScale(), 0);
  EXPECT_EQ(Now(*a), "Close@1.500");
  EXPECT_TRUE(a->isResting());
  // A new speed and a disable start from the time made good.
  a->SetSpeed(2);
  // From 1.500 at speed 2, a frame adds 0.5 instead of 0.25.
  EXPECT_THAT(Run(*a, 1), ElementsAre("Close@2.000"));
  a->SetKeepStateOnDisable(true);
  t.Step(1, kDt);
  a->SetEnabled(false);
  EXPECT_EQ(Now(*a), "Close@2.500");
  t.Step(2, kDt);
  EXPECT_EQ(Now(*a), "Close@2.500");
}

struct RestCase {
  const char* name;
  // Adds a track, transition or event to the looping "Idle" before an Animator uses the
  // controller.
  std::function<void(engine::AnimatorState&, engine::AnimatorLayer&)> build;
  bool rests;
};

void PrintTo(const RestCase& c, std::ostream* os) { *os << c.name; }

class AnimatorRestCases : public AnimatorRest, public testing::WithParamInterface<RestCase> {};

// Nothing sets "Go", so "Idle" stays current in each case. Eight frames are 1 s, two passes of the
// half-second loop, and the time must read 2.000 whether or not the animator rests.
TEST_P(AnimatorRestCases, OnlyAPoseThatNothingButAChangeCanMoveRests) {
  auto c = std::make_shared<AnimatorController>();
  c->AddBool("Go");
  auto& layer = c->layer(0);
  auto& idle = layer.AddState("Idle", 0.5f, true);
  layer.AddState("Out", 1);
  GetParam().build(idle, layer);
  Animator* a = Add(c);
  t.Step(8, kDt);
  EXPECT_EQ(a->isResting(), GetParam().rests);
  EXPECT_EQ(Now(*a), "Idle@2.000");
}

// A transition that tests just a bool allows rest, because setting the bool is itself a change
// that wakes the animator. An exit time or an event depends on time passing, so it keeps the
// evaluation going. A binding to the active flag and a track whose object is missing keep it awake
// too, even with a single key.
INSTANTIATE_TEST_SUITE_P(
    Poses, AnimatorRestCases,
    testing::Values(
        RestCase{"a loop of one key",
                 [](auto& idle, auto&) { idle.template AddTrack<Vec3>("Panel").AddKey(0, Vec3(1)).BindLocalScale(); },
                 true},
        RestCase{"a loop of keys alike, waiting for a bool",
                 [](auto& idle, auto&) {
                   // `template` is needed because `idle` has a deduced type in these lambdas, so
                   // the `<` would otherwise be read as less-than.
                   idle.template AddTrack<Vec3>("Panel").AddKey(0, Vec3(2)).AddKey(0.5f, Vec3(2)).BindLocalPosition();
                   idle.AddTransition("Out").If("Go");
                 },
                 true},
        RestCase{"a moving loop",
                 [](auto& idle, auto&) {
                   idle.template AddTrack<Vec3>("Panel").AddKey(0, Vec3(0)).AddKey(0.5f, Vec3(1)).BindLocalScale();
                 },
                 false},
        RestCase{"an event", [](auto& idle, auto&) { idle.AddEvent(0.25f, "tick"); }, false},
        RestCase{"a transition by exit time",
                 [](auto& idle, auto&) { idle.AddTransition("Out").If("Go").ExitTime(0.5f); }, false},
        RestCase{"a binding other than a transform",
                 [](auto& idle, auto&) { idle.template AddTrack<bool>("Panel").AddKey(0, true).BindActive(); },
                 false},
        RestCase{"a missing object",
                 [](auto& idle, auto&) { idle.template AddTrack<Vec3>("Gone").AddKey(0, Vec3(1)).BindLocalScale(); },
                 false}),
    [](const testing::TestParamInfo<RestCase>& info) {
      // GoogleTest accepts letters, digits and underscores in a test name, so "a moving loop"
      // becomes "a_moving_loop". Case names must still differ after this replacement.
      std::string name = info.param.name;
      for (char& ch : name) {
        // The cast keeps isalnum defined: a negative char other than EOF is not a valid argument.
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return name;
    });

}  // namespace
