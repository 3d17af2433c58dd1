/*
 * Checks how scenes are swapped and how templates and data files are fetched. Builders registered
 * by name run when their scene is loaded, and recorders and the sceneLoaded signal write to one
 * list, so the order across a swap can be read from it. A load asked for by the test between
 * frames happens at once; one asked for in a callback waits for the end of a frame.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "support/recorder.h"
#include "support/test_engine.h"

using engine::GameObject;
using engine::SceneManager;
using testing::ElementsAre;
using testing_support::CallList;
using testing_support::Recorder;
using testing_support::TestEngine;

namespace {

struct SceneTest : testing::Test {
  TestEngine t;
  std::shared_ptr<CallList> calls = std::make_shared<CallList>();
  // Members are destroyed in reverse order, so declaring this last disconnects the listener before
  // the list it writes to and the engine go away.
  engine::ScopedConnection loaded = SceneManager::sceneLoaded().Add(
      [this](engine::Scene& s) { calls->push_back("loaded:" + s.name()); });

  void SetUp() override {
    t.RegisterScene("menu", [this] { GameObject::Create("m")->AddComponent<Recorder>(calls, false); });
    t.RegisterScene("game", [this] {
      GameObject::Create("g1")->AddComponent<Recorder>(calls, false);
      GameObject::Create("g2")->AddComponent<Recorder>(calls, false);
    });
  }
};

TEST_F(SceneTest, SceneLoadedComesAfterAwakeAndBeforeStart) {
  t.LoadScene("game");
  t.Step();
  EXPECT_THAT(*calls, ElementsAre("g1:Awake", "g1:OnEnable", "g2:Awake", "g2:OnEnable", "loaded:game", "g1:Start",
                                  "g2:Start"));
}

TEST_F(SceneTest, LoadDuringAFrameHappensAtItsEnd) {
  t.LoadScene("menu");
  t.Step();
  // A request from a callback between frames waits for the end of the next
  // frame, so that the caller is not destroyed under its own feet.
  GameObject* loaderObject = GameObject::Create("loader");
  // Keeps Awake back until the onAwake hook is set; added to an active object, the recorder would
  // wake before the assignment.
  loaderObject->SetActive(false);
  loaderObject->AddComponent<Recorder>(calls, false)->onAwake = [] { SceneManager::LoadScene("game"); };
  loaderObject->SetActive(true);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "menu");
  t.Step();
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "game");
  calls->clear();

  // g1 was made at the end of the last frame, so its Start is still due and opens the next list.
  auto* g1 = t.Find("g1")->GetComponent<Recorder>();
  g1->onUpdate = [] { SceneManager::LoadScene("menu"); };
  t.Step();
  // g2 still gets its Start although g1 asked for the load in this frame; only afterwards is the
  // old scene torn down and the new one woken.
  EXPECT_THAT(*calls, ElementsAre("g1:Start", "g2:Start", "g1:OnDisable", "g1:OnDestroy", "g2:OnDisable",
                                  "g2:OnDestroy", "m:Awake", "m:OnEnable", "loaded:menu"));
}

TEST_F(SceneTest, UnknownSceneIsLoggedAndNothingChanges) {
  t.LoadScene("menu");
  // The failed load leaves "menu" active, and the async form answers with null instead of an
  // operation that never ends.
  t.LoadScene("nowhere");
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "menu");
  EXPECT_TRUE(t.LogContains("no scene named 'nowhere'"));
  EXPECT_EQ(SceneManager::LoadSceneAsync("nowhere"), nullptr);
}

TEST_F(SceneTest, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
  t.LoadScene("menu");
  auto op = SceneManager::LoadSceneAsync("game");
  ASSERT_TRUE(op);
  op->SetAllowSceneActivation(false);
  bool completed = false;
  // The connection must stay in scope until the load completes, as its destructor disconnects the
  // listener.
  engine::ScopedConnection heard = op->completed().Add([&](engine::AsyncOperation&) { completed = true; });
  float last = 0;
  // Twenty frames give the load time to reach its hold; progress may stand still on the way but
  // must not fall.
  for (int i = 0; i < 20; ++i) {
    t.Step();
    EXPECT_GE(op->progress(), last);
    last = op->progress();
  }
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "menu");

  op->SetAllowSceneActivation(true);
  // One frame is enough for the swap, and by its end done, completed and the full progress all
  // hold.
  t.Step();
  EXPECT_TRUE(op->isDone());
  EXPECT_TRUE(completed);
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "game");
  EXPECT_NE(t.Find("g1"), nullptr);
  EXPECT_EQ(t.Find("m"), nullptr);
}

TEST_F(SceneTest, TemplatesWakeOnceTheWholeTreeIsBuilt) {
  engine::Resources::RegisterTemplate("Panel", [this] {
    GameObject* root = GameObject::Create("panel");
    auto* r = root->AddComponent<Recorder>(calls, false);
    // Set after AddComponent has returned, which works because waking is held back until the
    // builder is done.
    r->onAwake = [this] {
      // The child exists already when the root wakes.
      calls->push_back(t.Find("button") ? "child exists" : "child missing");
    };
    GameObject::Create("button", &root->transform())->AddComponent<Recorder>(calls, false);
    return root;
  });
  GameObject* parent = GameObject::Create("canvas");
  GameObject* panel = engine::Resources::Instantiate("Panel", &parent->transform());
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->transform().parent(), &parent->transform());
  // The root finishes both Awake and OnEnable before the child starts its own.
  EXPECT_THAT(*calls, ElementsAre("panel:Awake", "child exists", "panel:OnEnable", "button:Awake", "button:OnEnable"));
  EXPECT_EQ(engine::Resources::Instantiate("Missing"), nullptr);
  EXPECT_TRUE(t.LogContains("no template at 'Missing'"));
}

TEST_F(SceneTest, DataAssetsStayInsideTheAssetsFolder) {
  // A path that climbs out of the folder and an absolute one give an empty result, just as a
  // missing file does.
  EXPECT_FALSE(engine::Resources::LoadBytes("../CMakeLists.txt"));
  EXPECT_FALSE(engine::Resources::LoadBytes("/etc/passwd"));
  EXPECT_FALSE(engine::Resources::LoadText("no/such/file"));
  EXPECT_TRUE(t.LogContains("no asset at 'no/such/file'"));
}

}  // namespace
