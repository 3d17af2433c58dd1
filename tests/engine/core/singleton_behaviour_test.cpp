/*
 * Checks a base class that keeps one recorded instance per singleton type under rules fixed at
 * compile time. The rules say what happens to a second copy, where a lookup searches before
 * anything has woken, and whether the instance outlives its scene. Probe turns each set of rules
 * into a type of its own with a separate instance, and its log shows which object was accepted and
 * which was destroyed. BuildScope or a scene builder holds back Awake where a test needs a lookup
 * to come first.
 */
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/object_registry.h"
#include "engine/core/scene_manager.h"
#include "engine/core/singleton_behaviour.h"
#include "support/recorder.h"
#include "support/test_engine.h"

using engine::GameObject;
using engine::SingletonDuplicate;
using engine::SingletonRules;
using engine::SingletonSearch;
using testing::ElementsAre;
using testing_support::CallList;
using testing_support::TestEngine;

namespace {

// One singleton type per set of rules; it writes "<object>:<callback>".
template <SingletonRules R>
class Probe : public engine::SingletonBehaviour<Probe<R>, R> {
 public:
  // The list is borrowed, not owned. Destruction writes to it too, so it has to be declared before
  // the engine.
  explicit Probe(CallList* calls) : calls_(calls) {}
  static Probe* Instance() { return Probe::FindInstance(); }

 protected:
  // Runs only for an instance the rules accept; a copy that is to be destroyed leaves no OnAwake
  // entry.
  void OnAwake() override { calls_->push_back(this->gameObject().name() + ":OnAwake"); }
  void OnDestroy() override {
    // The suffix tells whether the dying object is still the recorded instance, which separates a
    // real end from that of a rejected copy.
    calls_->push_back(this->gameObject().name() + ":OnDestroy" + (this->IsInstance() ? " (instance)" : ""));
  }

 private:
  CallList* calls_;
};

using DestroysObject = Probe<SingletonRules{.duplicate = SingletonDuplicate::DestroyObject}>;
using DestroysItself = Probe<SingletonRules{.duplicate = SingletonDuplicate::DestroyComponent}>;
using Stays = Probe<SingletonRules{.duplicate = SingletonDuplicate::Keep}>;
using Persistent = Probe<SingletonRules{.persistent = true}>;
using SearchesActive = Probe<SingletonRules{.search = SingletonSearch::Active}>;
using SearchesNothing = Probe<SingletonRules{.search = SingletonSearch::None}>;

template <class P>
P* Make(const std::string& name, CallList& calls) {
  return GameObject::Create(name)->AddComponent<P>(&calls);
}

// Plain values taken while the engine is alive, since the handles and objects are gone once
// WakeACopy returns.
struct Outcome {
  CallList calls;
  bool copyObjectLives;
  bool copyLives;
  bool firstIsInstance;
};

// A copy wakes beside a live first instance, on an object of its own (with
// another component) or on the first one's object.
template <class P>
Outcome WakeACopy(bool onTheFirstsObject) {
  CallList calls;  // outlives the engine, whose shutdown still writes to it
  TestEngine t;
  Outcome out;
  P* first = Make<P>("first", calls);
  engine::Handle<GameObject> copyObject = onTheFirstsObject ? &first->gameObject() : GameObject::Create("copy");
  if (!onTheFirstsObject) copyObject->AddComponent<testing_support::Recorder>(std::make_shared<CallList>(), false);
  engine::Handle<P> copy = copyObject->AddComponent<P>(&calls);
  t.Step();
  // Copied before the engine shuts down, because shutdown would add further OnDestroy entries.
  out.calls = calls;
  out.copyObjectLives = static_cast<bool>(copyObject);
  out.copyLives = static_cast<bool>(copy);
  out.firstIsInstance = P::Instance() == first && first->IsInstance();
  return out;
}

TEST(SingletonBehaviourTest, TheFirstIsKeptAndACopyFollowsItsRule) {
  struct Case {
    const char* rule;
    std::function<Outcome()> run;
    CallList calls;
    bool copyObjectLives;
    bool copyLives;
  };
  // Entries carry the object's name, so in the second case "first:OnDestroy" is the copy's end on
  // the shared object. There DestroyObject removes the component alone, as the object also holds
  // the instance.
  const std::vector<Case> cases = {
      {"DestroyObject", [] { return WakeACopy<DestroysObject>(false); }, {"first:OnAwake", "copy:OnDestroy"}, false,
       false},
      {"DestroyObject, copy on the first's object", [] { return WakeACopy<DestroysObject>(true); },
       {"first:OnAwake", "first:OnDestroy"}, true, false},
      {"DestroyComponent", [] { return WakeACopy<DestroysItself>(false); }, {"first:OnAwake", "copy:OnDestroy"}, true,
       false},
      {"Keep", [] { return WakeACopy<Stays>(false); }, {"first:OnAwake", "copy:OnAwake"}, true, true},
  };
  for (const Case& c : cases) {
    Outcome out = c.run();
    EXPECT_EQ(out.calls, c.calls) << c.rule;
    EXPECT_EQ(out.copyObjectLives, c.copyObjectLives) << c.rule;
    EXPECT_EQ(out.copyLives, c.copyLives) << c.rule;
    EXPECT_TRUE(out.firstIsInstance) << c.rule;
  }
}

TEST(SingletonBehaviourTest, ALookupBeforeAwakeRecordsTheFirstSceneObjectWhichIsThenKept) {
  CallList calls;
  TestEngine t;
  t.RegisterScene("s", [&] {
    DestroysObject* a = Make<DestroysObject>("a", calls);
    Make<DestroysObject>("b", calls);
    // The builder is still running, so neither has woken and the lookup has to search. It records
    // a, and when Awake comes b is treated as the copy.
    EXPECT_EQ(DestroysObject::Instance(), a) << "found before any Awake";
  });
  t.LoadScene("s");
  t.Step();
  EXPECT_THAT(calls, ElementsAre("a:OnAwake", "b:OnDestroy"));
  EXPECT_EQ(DestroysObject::Instance(), t.Find("a")->GetComponent<DestroysObject>());
  EXPECT_EQ(t.Find("b"), nullptr);
}

// Before any Awake: an inactive object first, then an active one.
template <class P>
std::string FoundBeforeAwake() {
  CallList calls;
  TestEngine t;
  // Destroyed before the engine and the list, so the Awake calls it held back still find both
  // alive.
  engine::BuildScope build;
  // Made first so that a search which includes inactive objects meets it first; Active has to pass
  // over it.
  Make<P>("hidden", calls)->gameObject().SetActive(false);
  Make<P>("shown", calls);
  P* found = P::Instance();
  return found ? found->gameObject().name() : "none";
}

TEST(SingletonBehaviourTest, TheSearchRuleSaysWhereALookupLooks) {
  struct Case {
    const char* search;
    std::function<std::string()> run;
    std::string found;
  };
  // With None the lookup reports nothing although two candidates exist, because neither has been
  // recorded yet.
  const std::vector<Case> cases = {
      {"All", FoundBeforeAwake<DestroysObject>, "hidden"},
      {"Active", FoundBeforeAwake<SearchesActive>, "shown"},
      {"None", FoundBeforeAwake<SearchesNothing>, "none"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.run(), c.found) << c.search;
}

TEST(SingletonBehaviourTest, ADestroyedInstanceReadsNullAtOnceAndAnySuccessorIsKept) {
  CallList calls;
  TestEngine t;
  // Destruction is put off to the end of the frame, so the object still exists in the next check
  // and it is the flag that hides it.
  engine::Destroy(&Make<DestroysObject>("first", calls)->gameObject());
  EXPECT_EQ(DestroysObject::Instance(), nullptr) << "flagged: no longer counts";
  t.Step();
  EXPECT_EQ(DestroysObject::Instance(), nullptr) << "freed";

  engine::Destroy(&Make<DestroysObject>("second", calls)->gameObject());
  DestroysObject* next = Make<DestroysObject>("next", calls);  // in the same frame: not taken for a copy
  // "second" is flagged but not yet freed, and "next" takes over the record at once. That is why
  // "second:OnDestroy" lacks the suffix that "first" has.
  EXPECT_EQ(DestroysObject::Instance(), next);
  t.Step();
  EXPECT_EQ(DestroysObject::Instance(), next);
  EXPECT_THAT(calls, ElementsAre("first:OnAwake", "first:OnDestroy (instance)", "second:OnAwake", "next:OnAwake",
                                 "second:OnDestroy"));
}

TEST(SingletonBehaviourTest, ANewEngineStartsWithNone) {
  CallList calls;
  {
    // Leaving this block shuts the engine down, which destroys even a persistent instance and must
    // clear the static record for the next engine.
    TestEngine first;
    Make<Persistent>("kept", calls);
    ASSERT_NE(Persistent::Instance(), nullptr);
  }
  TestEngine second;
  EXPECT_EQ(Persistent::Instance(), nullptr);
  Persistent* fresh = Make<Persistent>("fresh", calls);
  EXPECT_EQ(Persistent::Instance(), fresh);
  EXPECT_THAT(calls, ElementsAre("kept:OnAwake", "kept:OnDestroy (instance)", "fresh:OnAwake"));
}

TEST(SingletonBehaviourTest, PersistentOnesSurviveASceneLoadAndTheNextScenesCopyGoes) {
  CallList calls;
  TestEngine t;
  t.RegisterScene("a", [&] {
    Make<Persistent>("kept", calls);
    Make<DestroysObject>("scenery", calls);
    GameObject* parent = GameObject::Create("parent");
    // Sits under a parent and has no persistent rule, so it should go with its scene.
    GameObject::Create("child", &parent->transform())->AddComponent<Stays>(&calls);
  });
  t.RegisterScene("b", [&] { Make<Persistent>("kept again", calls); });
  t.LoadScene("a");
  // Fetched before the second load, to prove that the same object survives and not an equal one.
  Persistent* kept = Persistent::Instance();
  t.LoadScene("b");
  t.Step();
  EXPECT_EQ(Persistent::Instance(), kept);
  EXPECT_EQ(DestroysObject::Instance(), nullptr);
  EXPECT_EQ(Stays::Instance(), nullptr) << "the rules make no child persistent";
  EXPECT_EQ(t.Find("kept again"), nullptr);
  // Scene "a" is torn down first, without an entry for "kept". The copy in scene "b" is rejected
  // as it wakes and destroyed at the end of the step.
  EXPECT_THAT(calls, ElementsAre("kept:OnAwake", "scenery:OnAwake", "child:OnAwake", "scenery:OnDestroy (instance)",
                                 "child:OnDestroy (instance)", "kept again:OnDestroy"));
}

// A singleton that a template makes on first use.
class Made : public engine::SingletonBehaviour<Made, SingletonRules{.persistent = true, .search = SingletonSearch::None}> {
 public:
  explicit Made(CallList* calls) : calls_(calls) {}
  static Made* Instance(CallList& calls, int& makes) {
    // The maker runs only when no instance is recorded. It returns the object, from which the base
    // takes the component and records it without waiting for Awake.
    return FindInstanceOr([&] {
      ++makes;
      GameObject* object = GameObject::Create("made");
      object->AddComponent<Made>(&calls);
      return object;
    });
  }

 protected:
  void OnAwake() override { calls_->push_back("made:OnAwake"); }

 private:
  CallList* calls_;
};

TEST(SingletonBehaviourTest, AMadeInstanceIsRecordedAtOnceEvenWhileABuildHoldsBackItsAwake) {
  CallList calls;
  TestEngine t;
  int makes = 0;
  Made* made = nullptr;
  {
    engine::BuildScope build;  // as inside a scene's builder
    made = Made::Instance(calls, makes);
    ASSERT_NE(made, nullptr);
    // With the search switched off, only that early record can answer here; without it a second
    // object would be made and makes would reach 2.
    EXPECT_EQ(Made::Instance(calls, makes), made);
    EXPECT_TRUE(calls.empty());
  }
  // Closing the build scope releases the Awake it held back, once.
  EXPECT_THAT(calls, ElementsAre("made:OnAwake"));
  EXPECT_EQ(Made::Instance(calls, makes), made);
  EXPECT_EQ(makes, 1);
  // Being persistent, it belongs to the scene that loads leave alone, even though it was made
  // during a build.
  EXPECT_EQ(made->gameObject().scene(), &t.engine().scenes().dontDestroyOnLoadScene());
}

}  // namespace
