/*
 * Checks which behaviours the engine visits in its per-frame phases and in what order. The tests
 * change who takes part by sleeping, disabling or destroying, then compare the calls of one frame
 * and the size of the walked list. Members that drop out are removed while a frame runs, so the
 * size can lag behind the change that caused it.
 */
#include <memory>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/object_registry.h"
#include "support/recorder.h"
#include "support/test_engine.h"

using engine::GameObject;
using testing::ElementsAre;
using testing_support::CallList;
using testing_support::Recorder;
using testing_support::TestEngine;

namespace {

// Only a lifecycle; no per-frame calls of its own.
class Quiet : public engine::Behaviour {};

struct PhaseWalkTest : testing::Test {
  TestEngine t;
  std::shared_ptr<CallList> calls = std::make_shared<CallList>();

  Recorder* Make(const std::string& name) { return GameObject::Create(name)->AddComponent<Recorder>(calls, true); }
  std::size_t Updating() { return t.engine().objects().updatingCount(); }
  // Steps one frame of one fixed step and keeps only the per-frame calls.
  CallList Frame() {
    calls->clear();
    t.Step(1, 0.02);
    CallList frame;
    for (const std::string& call : *calls) {
      // The suffix keeps FixedUpdate, Update and LateUpdate and drops calls such as Start or
      // OnEnable.
      if (call.ends_with("Update")) frame.push_back(call);
    }
    return frame;
  }
};

TEST_F(PhaseWalkTest, BehavioursWithoutPerFrameCallsNeverJoinTheWalk) {
  Make("a");
  t.Step(2, 0.02);
  // Taken once the list has settled, as a baseline that holds whatever else is being walked.
  const std::size_t walked = Updating();
  for (int i = 0; i < 50; ++i) GameObject::Create("quiet")->AddComponent<Quiet>();
  EXPECT_EQ(Updating(), walked);
  EXPECT_THAT(Frame(), ElementsAre("a:FixedUpdate", "a:Update", "a:LateUpdate"));
}

// An overload hides the default's name, so its type looks as if it had an Update.
class Overloaded : public engine::Behaviour {
 public:
  void Update(int) {}
};

TEST_F(PhaseWalkTest, OnesThatOnlyLookOverriddenLeaveTheWalkAfterOneFrame) {
  Make("a");
  t.Step(2, 0.02);
  const std::size_t walked = Updating();
  for (int i = 0; i < 5; ++i) GameObject::Create("overloaded")->AddComponent<Overloaded>();
  // The five join on looks alone. Running the inherited defaults shows that they override nothing,
  // and the steps below bring the count back.
  EXPECT_EQ(Updating(), walked + 5);
  t.Step(2, 0.02);
  EXPECT_EQ(Updating(), walked);
  EXPECT_THAT(Frame(), ElementsAre("a:FixedUpdate", "a:Update", "a:LateUpdate"));
}

TEST_F(PhaseWalkTest, ASleeperMissesOnlyItsPerFrameCallsAndWakesInItsPlace) {
  Make("a");
  Recorder* b = Make("b");
  Make("c");
  t.Step();
  // Sleeping takes b out of the phases without disabling it, so a and c close up around its place.
  b->SetSleeping(true);
  EXPECT_THAT(Frame(), ElementsAre("a:FixedUpdate", "c:FixedUpdate", "a:Update", "c:Update", "a:LateUpdate",
                                   "c:LateUpdate"));
  EXPECT_TRUE(b->isSleeping());
  b->gameObject().SetActive(false);
  b->gameObject().SetActive(true);  // enabling goes on while asleep, and does not wake it
  EXPECT_THAT(Frame(), ElementsAre("a:FixedUpdate", "c:FixedUpdate", "a:Update", "c:Update", "a:LateUpdate",
                                   "c:LateUpdate"));
  // b returns between a and c, not at the end: the order follows creation and not the moment of
  // waking.
  b->SetSleeping(false);
  EXPECT_THAT(Frame(), ElementsAre("a:FixedUpdate", "b:FixedUpdate", "c:FixedUpdate", "a:Update", "b:Update",
                                   "c:Update", "a:LateUpdate", "b:LateUpdate", "c:LateUpdate"));
}

TEST_F(PhaseWalkTest, OneWokenDuringAPhaseGetsItUnlessItsTurnHasPassed) {
  Recorder* a = Make("a");
  Recorder* b = Make("b");
  Recorder* c = Make("c");
  t.Step();
  a->SetSleeping(true);
  c->SetSleeping(true);
  t.Step();
  // b wakes c, which comes later, and a, whose turn is over until LateUpdate.
  b->onUpdate = [&] {
    // The walk is at b in Update. a's place lies before it, so a first runs in LateUpdate; c's
    // lies after it and still gets this Update. b has had its Update but sleeps before LateUpdate
    // and misses that.
    a->SetSleeping(false);
    c->SetSleeping(false);
    b->SetSleeping(true);
    b->onUpdate = nullptr;
  };
  EXPECT_THAT(Frame(), ElementsAre("b:FixedUpdate", "b:Update", "c:Update", "a:LateUpdate", "c:LateUpdate"));
  EXPECT_THAT(Frame(), ElementsAre("a:FixedUpdate", "c:FixedUpdate", "a:Update", "c:Update", "a:LateUpdate",
                                   "c:LateUpdate"));
}

TEST_F(PhaseWalkTest, DisabledAndDestroyedBehavioursLeaveAndTheReEnabledKeepTheirPlace) {
  Recorder* a = Make("a");
  Make("b");
  Recorder* c = Make("c");
  t.Step();
  a->SetEnabled(false);
  engine::Destroy(&c->gameObject());
  // Both are still counted here although one is disabled and the other flagged; the next frame
  // drops them, hence the difference of 2.
  const std::size_t walked = Updating();
  EXPECT_THAT(Frame(), ElementsAre("b:FixedUpdate", "b:Update", "b:LateUpdate"));
  EXPECT_EQ(Updating(), walked - 2);
  // a comes before b again, so leaving the list did not cost it its place.
  a->SetEnabled(true);
  EXPECT_THAT(Frame(), ElementsAre("a:FixedUpdate", "b:FixedUpdate", "a:Update", "b:Update", "a:LateUpdate",
                                   "b:LateUpdate"));
}

}  // namespace
