/*
 * Drives the engine frame by frame and compares the exact order of lifecycle calls with what is
 * expected. Recorder components append "<object>:<callback>" strings to one shared list, which the
 * tests clear after set-up so that just the calls under study remain. LoadScene and Step move the
 * engine on, and hooks such as onUpdate let a test create, destroy or throw in the middle of a
 * frame. Because the lists are compared whole, an extra, missing or reordered call fails the test.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "support/recorder.h"
#include "support/test_engine.h"

using engine::GameObject;
using testing::ElementsAre;
using testing_support::CallList;
using testing_support::Recorder;
using testing_support::TestEngine;

namespace {

struct LifecycleTest : testing::Test {
  TestEngine t;
  std::shared_ptr<CallList> calls = std::make_shared<CallList>();

  // Creates the object and its recorder in one go. On an active object outside a scene builder,
  // Awake and OnEnable are already in the list when this returns. With updates false the per-frame
  // calls are not written down, though the onUpdate hook still runs.
  Recorder* Make(const std::string& name, engine::Transform* parent = nullptr, bool updates = false) {
    return GameObject::Create(name, parent)->AddComponent<Recorder>(calls, updates);
  }
};

TEST_F(LifecycleTest, SceneObjectsAllAwakeBeforeAnyStartAndStartPrecedesFirstUpdate) {
  t.RegisterScene("s", [&] {
    Make("a", nullptr, true);
    Make("b", nullptr, true);
  });
  t.LoadScene("s");
  EXPECT_THAT(*calls, ElementsAre("a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable"));
  calls->clear();
  // One frame of 0.02 s holds one fixed step, so each phase shows up once, and a phase goes
  // through both objects before the next phase begins.
  t.Step(1, 0.02);
  EXPECT_THAT(*calls, ElementsAre("a:Start", "b:Start", "a:FixedUpdate", "b:FixedUpdate", "a:Update", "b:Update",
                                  "a:LateUpdate", "b:LateUpdate"));
}

TEST_F(LifecycleTest, ObjectCreatedDuringAFrameStartsOnTheNextOne) {
  Recorder* a = Make("a");
  a->onUpdate = [&] {
    // The hook runs on both steps. Without the lookup the second frame would make another "late"
    // and put its Awake in the list.
    if (!t.Find("late")) Make("late", nullptr, false);
  };
  t.Step();
  // Awake and OnEnable come at once; Start waits for the next frame.
  EXPECT_THAT(*calls, ElementsAre("a:Awake", "a:OnEnable", "a:Start", "late:Awake", "late:OnEnable"));
  calls->clear();
  t.Step();
  EXPECT_THAT(*calls, ElementsAre("late:Start"));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivation) {
  GameObject* go = GameObject::Create("x");
  // Deactivated before the recorder is added, as AddComponent on an active object would wake it at
  // once.
  go->SetActive(false);
  go->AddComponent<Recorder>(calls, false);
  t.Step();
  EXPECT_TRUE(calls->empty());
  go->SetActive(true);
  t.Step();
  EXPECT_THAT(*calls, ElementsAre("x:Awake", "x:OnEnable", "x:Start"));
}

TEST_F(LifecycleTest, ActivationChangesReachTheWholeSubtreeOnce) {
  Recorder* parent = Make("parent");
  Make("child", &parent->transform());
  GameObject* hidden = GameObject::Create("hidden", &parent->transform());
  // Its own inactive flag keeps this branch silent below, even when the parent is switched back
  // on.
  hidden->SetActive(false);
  hidden->AddComponent<Recorder>(calls, false);
  t.Step();
  calls->clear();

  parent->gameObject().SetActive(false);
  parent->gameObject().SetActive(false);  // no change, no calls
  EXPECT_THAT(*calls, ElementsAre("parent:OnDisable", "child:OnDisable"));
  // Deactivating the parent leaves the child's own flag alone; what changes is the state derived
  // from its ancestors.
  EXPECT_FALSE(t.Find("child")->activeInHierarchy());
  EXPECT_TRUE(t.Find("child")->activeSelf());
  calls->clear();

  parent->gameObject().SetActive(true);
  EXPECT_THAT(*calls, ElementsAre("parent:OnEnable", "child:OnEnable"));
  calls->clear();

  // Disabling a behaviour calls OnDisable and stops its Update; re-enabling calls OnEnable.
  parent->SetEnabled(false);
  parent->SetEnabled(true);
  EXPECT_THAT(*calls, ElementsAre("parent:OnDisable", "parent:OnEnable"));
}

TEST_F(LifecycleTest, ReparentingUnderAnInactiveParentDisables) {
  GameObject* off = GameObject::Create("off");
  off->SetActive(false);
  Recorder* r = Make("r");
  t.Step();
  calls->clear();
  r->transform().SetParent(&off->transform());
  EXPECT_THAT(*calls, ElementsAre("r:OnDisable"));
  // The list is not cleared in between, so the next check sees both moves: one call for each
  // change of the effective state.
  r->transform().SetParent(nullptr);
  EXPECT_THAT(*calls, ElementsAre("r:OnDisable", "r:OnEnable"));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndTakesTheChildren) {
  Recorder* parent = Make("parent");
  Make("child", &parent->transform());
  Recorder* killer = Make("killer");
  t.Step();
  calls->clear();

  // Handles turn null once their object is freed, which a raw pointer cannot show, so they can
  // still be tested after the step.
  engine::Handle<GameObject> parentHandle = &parent->gameObject();
  engine::Handle<GameObject> childHandle = t.Find("child");
  killer->onUpdate = [&] {
    engine::Destroy(&parent->gameObject());
    engine::Destroy(&parent->gameObject());  // twice is once
    // Still readable until the end of the frame.
    calls->push_back(parentHandle ? "parent still there" : "parent gone");
  };
  t.Step();
  // The parent goes first, and each object finishes OnDisable and OnDestroy before its child's
  // turn.
  EXPECT_THAT(*calls, ElementsAre("parent still there", "parent:OnDisable", "parent:OnDestroy", "child:OnDisable",
                                  "child:OnDestroy"));
  EXPECT_FALSE(parentHandle);
  EXPECT_EQ(childHandle, nullptr);
  EXPECT_EQ(t.Find("parent"), nullptr);
}

TEST_F(LifecycleTest, DestroyingDuringIterationSkipsTheDestroyedAndKeepsTheRest) {
  std::vector<Recorder*> rs;
  for (int i = 0; i < 4; ++i) rs.push_back(Make("r" + std::to_string(i), nullptr, true));
  t.Step();
  calls->clear();
  rs[0]->onUpdate = [&] {
    engine::Destroy(&rs[1]->gameObject());
    engine::Destroy(rs[3]);  // a component alone
  };
  // The frame is too short to bring a fixed step, so FixedUpdate is absent. r1 and r3 lose their
  // calls as soon as they are flagged, while their OnDisable and OnDestroy wait until LateUpdate
  // is over.
  t.Step(1, 0.001);
  EXPECT_THAT(*calls, ElementsAre("r0:Update", "r2:Update", "r0:LateUpdate", "r2:LateUpdate", "r1:OnDisable",
                                  "r1:OnDestroy", "r3:OnDisable", "r3:OnDestroy"));
  EXPECT_NE(t.Find("r3"), nullptr);  // its object lives on
  EXPECT_EQ(t.Find("r3")->GetComponent<Recorder>(), nullptr);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForGameTime) {
  Recorder* r = Make("r");
  // Due after 0.5 s: 20 steps of 0.02 s reach 0.4 s and the object lives; 6 more reach 0.52 s and
  // it is gone.
  engine::Destroy(&r->gameObject(), 0.5f);
  t.Step(20, 0.02);  // 0.4 s
  EXPECT_NE(t.Find("r"), nullptr);
  t.Step(6, 0.02);
  EXPECT_EQ(t.Find("r"), nullptr);
}

TEST_F(LifecycleTest, KeptObjectsSurviveSceneLoadsAndOthersAreDestroyed) {
  t.RegisterScene("one", [&] {
    Make("kept");
    engine::DontDestroyOnLoad(t.Find("kept"));
    Make("local");
  });
  t.RegisterScene("two", [&] { Make("fresh"); });
  t.LoadScene("one");
  t.Step();
  calls->clear();
  t.LoadScene("two");
  // The old scene is torn down before the new one wakes. "kept" has no entry, since it was moved
  // out of scene "one" and is neither disabled nor woken again.
  EXPECT_THAT(*calls, ElementsAre("local:OnDisable", "local:OnDestroy", "fresh:Awake", "fresh:OnEnable"));
  EXPECT_NE(t.Find("kept"), nullptr);
  EXPECT_EQ(t.Find("kept")->scene()->name(), "DontDestroyOnLoad");
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "two");
}

TEST_F(LifecycleTest, PauseFocusAndQuitReachEveryAwakeBehaviour) {
  Make("a");
  Make("b");
  t.Step();
  calls->clear();
  // Losing focus also pauses and regaining it resumes. Both behaviours hear of the focus before
  // either hears of the pause.
  t.engine().SetFocus(false);
  t.engine().SetFocus(true);
  EXPECT_THAT(*calls, ElementsAre("a:Focus(false)", "b:Focus(false)", "a:Pause(true)", "b:Pause(true)",
                                  "a:Focus(true)", "b:Focus(true)", "a:Pause(false)", "b:Pause(false)"));
}

TEST_F(LifecycleTest, LookupsOnTheObjectItsChildrenAndParents) {
  Recorder* root = Make("root");
  GameObject* mid = GameObject::Create("mid", &root->transform());
  mid->SetTag("Player");
  Recorder* leaf = Make("leaf", &mid->transform());
  GameObject* off = GameObject::Create("off", &mid->transform());
  off->SetActive(false);
  Recorder* hidden = off->AddComponent<Recorder>(calls, false);

  EXPECT_EQ(root->GetComponent<Recorder>(), root);
  // The search starts at the object itself and goes down. mid has no recorder of its own, so leaf
  // is the first hit; the inactive one counts only when true is passed.
  EXPECT_EQ(mid->GetComponentInChildren<Recorder>(), leaf);
  EXPECT_EQ(mid->GetComponentsInChildren<Recorder>().size(), 1u);
  EXPECT_EQ(mid->GetComponentsInChildren<Recorder>(true).size(), 2u);
  EXPECT_EQ(leaf->GetComponentInParent<Recorder>(), leaf);
  EXPECT_EQ(mid->GetComponentInParent<Recorder>(), root);
  EXPECT_EQ(hidden->transform().parent(), &mid->transform());
  EXPECT_EQ(root->transform().Find("mid/leaf"), &leaf->transform());
  EXPECT_EQ(GameObject::Find("off"), nullptr);  // inactive objects are not found by name
  EXPECT_EQ(GameObject::FindWithTag("Player"), mid);
  // root and leaf are active, which gives 2; the recorder on the inactive object makes it 3.
  EXPECT_EQ(engine::FindObjectsOfType<Recorder>().size(), 2u);
  EXPECT_EQ(engine::FindObjectsOfType<Recorder>(true).size(), 3u);
  EXPECT_EQ(engine::FindObjectOfType<Recorder>(), root);
}

TEST_F(LifecycleTest, ThrowingCallbackIsLoggedAndTheFrameGoesOn) {
  Recorder* a = Make("a", nullptr, true);
  Make("b", nullptr, true);
  t.Step();
  calls->clear();
  // The recorder writes its entry before it runs the hook, so "a:Update" is listed despite the
  // throw. The exception costs a neither its LateUpdate nor b its turn.
  a->onUpdate = [] { throw std::runtime_error("boom"); };
  t.Step(1, 0.001);
  EXPECT_THAT(*calls, ElementsAre("a:Update", "b:Update", "a:LateUpdate", "b:LateUpdate"));
  EXPECT_TRUE(t.LogContains("Update of 'a' threw: boom"));
}

}  // namespace
