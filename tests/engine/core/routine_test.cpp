/*
 * Checks when coroutines run by the engine begin, wait, resume and stop. A test starts a Routine
 * on a Runner, steps the engine and reads the runner's log, where each note carries the number of
 * the frame it was written in. The wait types decide at which point of which frame a routine goes
 * on, and the scheduler's running count shows whether a finished or stopped one was really let go.
 * Routines belong to their behaviour, so its deactivation or destruction ends them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/time.h"
#include "support/test_engine.h"

using engine::GameObject;
using engine::Routine;
using testing::ElementsAre;
using testing_support::TestEngine;

namespace {

class Runner : public engine::Behaviour {
 public:
  std::vector<std::string> log;
  // Gives entries such as "next@2", so one comparison covers both the order and the frame.
  void Note(const std::string& what) { log.push_back(what + "@" + std::to_string(engine::Time::frameCount())); }
};

// The inner function is taken by value, so the coroutine frame owns a copy that outlives the
// caller's temporary across the first wait.
Routine Waits(Runner& r, std::function<Routine(Runner&)> inner = nullptr) {
  r.Note("begin");
  co_await engine::NextFrame{};
  r.Note("next");
  if (inner) co_await inner(r);
  r.Note("end");
}

struct RoutineTest : testing::Test {
  TestEngine t;
  // Declared after the engine, since creating an object needs one that is running.
  Runner* r = GameObject::Create("runner")->AddComponent<Runner>();
};

TEST_F(RoutineTest, FirstSegmentRunsInsideStartRoutineAndNextFrameResumesAfterUpdate) {
  t.Step();  // frame 1
  // The body runs up to its first wait inside this call, so "begin" carries frame 1 without
  // another step.
  r->StartRoutine(Waits(*r));
  EXPECT_THAT(r->log, ElementsAre("begin@1"));
  t.Step();
  EXPECT_THAT(r->log, ElementsAre("begin@1", "next@2", "end@2"));
  EXPECT_EQ(t.engine().routines().runningCount(), 0u);
}

// Each kind of wait against the time scale: game-time waits stop at scale 0,
// real-time ones do not.
struct WaitCase {
  const char* name;
  std::function<Routine(Runner&)> make;
  float timeScale;
  bool resumesWithinOneSecond;
};

// GoogleTest finds this by its name and prints the case's name instead of the raw bytes of the
// struct.
void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }

// Not built on RoutineTest; the test makes its own engine, so that each case starts with fresh
// clocks.
class WaitKinds : public testing::TestWithParam<WaitCase> {};

Routine WaitSeconds(Runner& r) {
  co_await engine::Seconds{0.5f};
  r.Note("done");
}
Routine WaitRealSeconds(Runner& r) {
  co_await engine::RealSeconds{0.5f};
  r.Note("done");
}
Routine WaitFixed(Runner& r) {
  co_await engine::FixedStep{};
  r.Note("done");
}
Routine WaitEndOfFrame(Runner& r) {
  co_await engine::EndOfFrame{};
  r.Note("done");
}
Routine WaitNextFrame(Runner& r) {
  co_await engine::NextFrame{};
  r.Note("done");
}

TEST_P(WaitKinds, ResumeOrNotUnderTheTimeScale) {
  TestEngine t;
  auto* r = GameObject::Create("runner")->AddComponent<Runner>();
  engine::Time::SetTimeScale(GetParam().timeScale);
  r->StartRoutine(GetParam().make(*r));
  // One second is twice the longest wait of 0.5 s. At scale 0 game time stands still while frames
  // and real time go on, which is what splits the paused cases.
  t.StepSeconds(1.0);
  EXPECT_EQ(!r->log.empty(), GetParam().resumesWithinOneSecond) << GetParam().name;
}

// The last argument names each case after its struct, so a failure reads "SecondsPaused" and not
// an index. The names must be unique and free of spaces or dashes.
INSTANTIATE_TEST_SUITE_P(Routines, WaitKinds,
                         testing::Values(WaitCase{"Seconds", WaitSeconds, 1, true},
                                         WaitCase{"SecondsPaused", WaitSeconds, 0, false},
                                         WaitCase{"RealSeconds", WaitRealSeconds, 1, true},
                                         WaitCase{"RealSecondsPaused", WaitRealSeconds, 0, true},
                                         WaitCase{"FixedStep", WaitFixed, 1, true},
                                         WaitCase{"FixedStepPaused", WaitFixed, 0, false},
                                         WaitCase{"EndOfFrame", WaitEndOfFrame, 1, true},
                                         WaitCase{"EndOfFramePaused", WaitEndOfFrame, 0, true},
                                         WaitCase{"NextFrame", WaitNextFrame, 1, true},
                                         WaitCase{"NextFramePaused", WaitNextFrame, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutineTest, SecondsResumesAtTheFirstFrameAtOrPastItsTime) {
  auto routine = [](Runner& r) -> Routine {
    co_await engine::Seconds{0.1f};
    r.Note("done");
  };
  // Uses up frame 1 before the wait begins, so the wait is measured from 0.04 s and not from zero.
  t.Step(1, 0.04);
  r->StartRoutine(routine(*r));
  t.Step(2, 0.04);  // 0.08 s
  EXPECT_TRUE(r->log.empty());
  // The wait of 0.1 s is not over at 0.08 s and is at 0.12 s. There is no resuming between frames,
  // so it ends on the third step, which is frame 4.
  t.Step(1, 0.04);  // 0.12 s
  EXPECT_THAT(r->log, ElementsAre("done@4"));
}

TEST_F(RoutineTest, UntilChecksOncePerFrameFromTheNextFrame) {
  int calls = 0;
  bool open = true;
  // The captures live in the lambda object and not in the coroutine frame, so the lambda has to
  // outlive the routine it starts.
  auto routine = [&](Runner& r) -> Routine {
    co_await engine::Until{[&] {
      ++calls;
      return open;
    }};
    r.Note("open");
  };
  t.Step();
  r->StartRoutine(routine(*r));
  // The predicate is true already, yet it is not asked when the wait begins; the first question
  // comes in the next frame.
  EXPECT_EQ(calls, 0);
  t.Step();
  EXPECT_EQ(calls, 1);
  EXPECT_THAT(r->log, ElementsAre("open@2"));
}

TEST_F(RoutineTest, EndOfFrameResumesInTheSameFrameAfterLateUpdate) {
  auto routine = [](Runner& r) -> Routine {
    r.Note("update");
    co_await engine::EndOfFrame{};
    r.Note("end");
  };
  struct Starter : engine::Behaviour {
    Runner* r = nullptr;
    std::function<Routine(Runner&)> make;
    void Update() override {
      // Starting from within Update leaves the end of that same frame still to come, so both notes
      // carry frame 2.
      if (engine::Time::frameCount() == 2) r->StartRoutine(make(*r));
    }
  };
  auto* s = GameObject::Create("s")->AddComponent<Starter>();
  s->r = r;
  s->make = routine;
  t.Step(3);
  EXPECT_THAT(r->log, ElementsAre("update@2", "end@2"));
}

TEST_F(RoutineTest, NestedRoutineRunsAtOnceAndTheParentGoesOnWhenItEnds) {
  auto inner = [](Runner& r) -> Routine {
    r.Note("inner");
    co_await engine::NextFrame{};
    r.Note("inner-end");
  };
  t.Step();
  r->StartRoutine(Waits(*r, inner));
  t.Step(3);
  // The inner routine starts in frame 2 without a wait of its own, and the parent resumes in frame
  // 3, the very frame in which the inner one ends.
  EXPECT_THAT(r->log, ElementsAre("begin@1", "next@2", "inner@2", "inner-end@3", "end@3"));
}

TEST_F(RoutineTest, DeactivationAndDestructionStopRoutinesButDisablingDoesNot) {
  auto forever = [](Runner& r) -> Routine {
    for (;;) {
      co_await engine::NextFrame{};
      r.Note("tick");
    }
  };
  r->StartRoutine(forever(*r));
  r->SetEnabled(false);
  t.Step();
  // The single tick comes from the step taken while disabled. Deactivation then stops the routine,
  // so two more steps add nothing.
  EXPECT_EQ(r->log.size(), 1u);  // still ticking while disabled
  r->gameObject().SetActive(false);
  t.Step(2);
  EXPECT_EQ(r->log.size(), 1u);
  EXPECT_EQ(t.engine().routines().runningCount(), 0u);

  // Reactivating does not revive the stopped routine; a new one is started to test destruction.
  r->gameObject().SetActive(true);
  r->StartRoutine(forever(*r));
  engine::Destroy(&r->gameObject());
  t.Step(2);
  EXPECT_EQ(t.engine().routines().runningCount(), 0u);
}

TEST_F(RoutineTest, StopRoutineFromInsideItselfAndStartOnInactiveIsRefused) {
  engine::RoutineHandle self;
  auto stopper = [&](Runner& r) -> Routine {
    // self is assigned only after StartRoutine returns, and the first segment runs inside that
    // call. Waiting a frame first makes the handle valid when it is used.
    co_await engine::NextFrame{};
    r.StopRoutine(self);
    r.Note("after stop");  // the segment finishes, nothing after the next wait
    co_await engine::NextFrame{};
    r.Note("never");
  };
  self = r->StartRoutine(stopper(*r));
  EXPECT_TRUE(r->IsRoutineRunning(self));
  t.Step(3);
  EXPECT_THAT(r->log, ElementsAre("after stop@1"));
  EXPECT_FALSE(r->IsRoutineRunning(self));

  r->gameObject().SetActive(false);
  // A refused start returns a handle that tests false.
  EXPECT_FALSE(r->StartRoutine(stopper(*r)));
}

TEST_F(RoutineTest, AThrowingRoutineIsLoggedAndEnds) {
  auto thrower = [](Runner&) -> Routine {
    co_await engine::NextFrame{};
    throw std::runtime_error("bad data");
  };
  r->StartRoutine(thrower(*r));
  t.Step(2);
  // The exception ends up in the log and does not reach Step, and the routine no longer counts as
  // running.
  EXPECT_TRUE(t.LogContains("bad data"));
  EXPECT_EQ(t.engine().routines().runningCount(), 0u);
}

}  // namespace

namespace {

// A predicate that owns what it captures (the common case in game code)
// lives exactly as long as its wait; some compilers get such temporaries in
// co_await wrong.
TEST_F(RoutineTest, UntilKeepsAnOwningPredicateAliveForItsWait) {
  auto flag = std::make_shared<bool>(false);
  // The flag goes in as a parameter, which the coroutine frame keeps, so the count below does not
  // depend on the lambda.
  auto routine = [](Runner& r, std::shared_ptr<bool> f) -> Routine {
    co_await engine::Until{[f] { return *f; }};
    r.Note("done");
  };
  r->StartRoutine(routine(*r, flag));
  EXPECT_EQ(flag.use_count(), 3);  // the test, the routine's argument and the predicate
  t.Step(2);
  *flag = true;
  t.Step();
  EXPECT_EQ(r->log.size(), 1u);
  // Ending the routine released both its argument and the predicate, which leaves the test's own
  // pointer.
  EXPECT_EQ(flag.use_count(), 1);
}

}  // namespace
