/*
 * Tests the ink transition that covers the screen, changes the scene and uncovers it again. Show
 * runs the ink in, Hide runs it out, and each raises a state change at its start and its end;
 * while one runs, further requests are refused. LoadSceneWithTransition covers the screen, loads
 * the scene and leaves the ink up until someone calls Hide. State changes, scene loads and
 * callbacks all land in the one list `calls`, so the order between them is what most tests
 * compare. Durations are measured on the test engine's clock rather than in game time.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/rect_transform.h"
#include "game/foundation/create_transition_rt.h"
#include "game/foundation/transition_effect_handler.h"
#include "game/foundation/transition_image.h"
#include "support/recorder.h"
#include "support/test_engine.h"

using engine::Vec2;
using game::TransitionEffectHandler;
using game::TransitionType;
using testing_support::CallList;
using testing_support::TestEngine;
namespace ui = engine::ui;

namespace {

// Each scene holds a canvas tagged "MainCanvas" with one big button.
void BuildMenuScene() {
  ui::Canvas* canvas = ui::DefaultControls::CreateCanvas("Canvas", 0, 0);
  // InputOn() finds the canvas by this tag, so a test scene without it would make that helper
  // follow a null pointer.
  canvas->gameObject().SetTag("MainCanvas");
  ui::Button* button = ui::DefaultControls::CreateButton(canvas->rectTransform(), "Play");
  button->gameObject().SetName("Play");
  // The button fills the canvas, so a tap at the centre of the screen hits it unless input is
  // blocked.
  button->gameObject().GetComponent<ui::RectTransform>()->StretchToParent();
}

struct InkTransitionTest : testing::Test {
  TestEngine t{[] {
    TestEngine::Options o;
    o.width = 640;
    o.height = 360;
    return o;
  }()};
  std::shared_ptr<CallList> calls = std::make_shared<CallList>();
  // Declared after the engine, so both connections are dropped before the engine is torn down.
  engine::ScopedConnection stateChanges;
  engine::ScopedConnection loads;

  void SetUp() override {
    // The order matters: the template must be registered before it is instantiated by name, and
    // the listeners are added last so that loading scene A leaves no entry in `calls`.
    TransitionEffectHandler::RegisterTemplate();
    for (const char* name : {"A", "B"}) t.RegisterScene(name, BuildMenuScene);
    t.LoadScene("A");
    ASSERT_NE(engine::Resources::Instantiate("TransitionEffectHandler"), nullptr);
    t.Step();
    stateChanges = TransitionEffectHandler::OnTransitionStateChange().Add([this](TransitionType type, bool on) {
      calls->push_back(std::string(type == TransitionType::Show ? "Show " : "Hide ") + (on ? "true" : "false"));
    });
    loads = engine::SceneManager::sceneLoaded().Add([this](engine::Scene&) {
      calls->push_back("loaded " + engine::SceneManager::GetActiveScene().name());
    });
  }

  static TransitionEffectHandler& Handler() { return *TransitionEffectHandler::Instance(); }
  // Looks the canvas up on each call, since a scene change replaces it and a stored pointer would
  // go stale.
  static bool InputOn() {
    return engine::GameObject::FindWithTag("MainCanvas")->GetComponent<ui::GraphicRaycaster>()->enabled();
  }
  static float InkProgress() {
    return Handler().GetComponent<game::CreateTransitionRT>()->mat->GetFloat("_Progress");
  }
  static bool InkImageShown() { return engine::FindObjectOfType<game::TransitionImage>()->enabled(); }
  // Steps frames until the running transition has ended; the seconds of
  // real time it took.
  double StepUntilIdle() {
    double start = t.clock().Now();
    // The limit of 600 frames lets a transition that never ends fail the test instead of hanging
    // it.
    for (int i = 0; i < 600 && Handler().CurrentlyTransitioning(); ++i) t.Step();
    return t.clock().Now() - start;
  }
  // Taps the button that covers the screen; whether it was clicked.
  bool TapPlay() {
    int clicks = 0;
    auto* button = engine::GameObject::Find("Play")->GetComponent<ui::Button>();
    engine::ScopedConnection counted = button->onClick().Add([&] { ++clicks; });
    t.Tap(Vec2(320, 180));
    counted.Disconnect();
    return clicks == 1;
  }
};

TEST_F(InkTransitionTest, InkBlocksTheMainCanvasWhileItCoversAndFreesItAfterFlowingOut) {
  // Records the input state at the moment of the call, so the log shows when blocking starts and
  // ends relative to the callbacks.
  auto note = [&](const std::string& what) { calls->push_back(what + (InputOn() ? ": input on" : ": input off")); };
  // A tap that works beforehand shows that the later failures come from the ink, not from the
  // setup.
  ASSERT_TRUE(TapPlay());
  ASSERT_TRUE(Handler().Show([&] { note("shown"); }));
  note("ink in");
  EXPECT_FALSE(TapPlay());
  StepUntilIdle();
  EXPECT_FALSE(TapPlay()) << "the covered screen takes no taps";
  ASSERT_TRUE(Handler().Hide([&] { note("hidden"); }));
  note("ink out");
  StepUntilIdle();
  note("after");
  EXPECT_TRUE(TapPlay());
  // In both directions the end of the transition is announced before the caller's callback runs.
  // Input is still off inside the `hidden` callback and comes back only after it, so a callback
  // must not count on the canvas taking taps yet.
  EXPECT_EQ(*calls, (CallList{"Show true", "ink in: input off", "Show false", "shown: input off", "Hide true",
                              "ink out: input off", "Hide false", "hidden: input off", "after: input on"}));
}

TEST_F(InkTransitionTest, InkCountsRealTimeWhileTheGameIsPaused) {
  engine::Time::SetTimeScale(0);
  // One frame at scale 0 passes before game time is read, so the value can serve as the baseline
  // for the check at the end.
  t.Step();
  float gameTime = engine::Time::time();
  auto* camera = Handler().GetComponent<engine::Camera>();
  EXPECT_FALSE(camera->enabled());

  ASSERT_TRUE(Handler().Show());
  EXPECT_TRUE(camera->enabled());
  // Half of the 0.7 s that the ink takes to cover, so progress should be near 0.5; the wide bounds
  // leave room for the starting frame.
  t.StepSeconds(0.35);
  EXPECT_GT(InkProgress(), 0.3f);
  EXPECT_LT(InkProgress(), 0.7f);
  // StepUntilIdle measures from its own call, so the 0.35 s already stepped is added. The total
  // should be 0.7 + 1/60, about 0.717 s, within a frame and a half.
  double took = StepUntilIdle() + 0.35;
  EXPECT_NEAR(took, 0.7 + 1.0 / 60, 1.5 / 60);  // one frame, then the state's length
  EXPECT_FLOAT_EQ(InkProgress(), 1.0f);
  EXPECT_FALSE(camera->enabled()) << "the camera only renders while the ink moves";

  ASSERT_TRUE(Handler().Hide());
  EXPECT_NEAR(StepUntilIdle(), 0.6 + 1.0 / 60, 1.5 / 60);
  EXPECT_FLOAT_EQ(engine::Time::time(), gameTime) << "game time stood still throughout";
  EXPECT_EQ(*calls, (CallList{"Show true", "Show false", "Hide true", "Hide false"}));
}

TEST_F(InkTransitionTest, ASceneChangeAskedForDuringATransitionIsDroppedAndReported) {
  ASSERT_TRUE(TransitionEffectHandler::LoadSceneWithTransition("B"));
  // The refusal in the same frame shows that the handler counts as busy as soon as the first call
  // returns, not from the next frame on.
  EXPECT_FALSE(TransitionEffectHandler::LoadSceneWithTransition("A")) << "same frame";
  t.StepSeconds(0.3);
  EXPECT_FALSE(TransitionEffectHandler::LoadSceneWithTransition("A")) << "half-way";
  // Set only by the refused requests' callbacks and checked at the end, so a request that was
  // queued instead of dropped would show up.
  bool ranLate = false;
  EXPECT_FALSE(Handler().Show([&] { ranLate = true; }));
  EXPECT_FALSE(Handler().Hide([&] { ranLate = true; }));
  StepUntilIdle();
  t.Step();
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "B");
  EXPECT_TRUE(InputOn()) << "the new scene brings its own canvas";
  EXPECT_TRUE(InkImageShown()) << "the ink stays until the new scene lets it flow out";
  // A whole second without a Hide proves that the ink does not flow out by itself after a load.
  t.StepSeconds(1);
  EXPECT_TRUE(InkImageShown());
  ASSERT_TRUE(Handler().Hide());
  StepUntilIdle();
  EXPECT_FALSE(InkImageShown());
  EXPECT_FALSE(ranLate);
  // The scene loads only after the cover is complete, and the refused requests leave no trace in
  // the list.
  EXPECT_EQ(*calls, (CallList{"Show true", "Show false", "loaded B", "Hide true", "Hide false"}));
}

TEST_F(InkTransitionTest, AnUnknownSceneIsRefusedWithoutCoveringTheScreen) {
  // The name is checked before anything starts: no state change is raised, input stays on, and the
  // log names the scene.
  EXPECT_FALSE(TransitionEffectHandler::LoadSceneWithTransition("Nowhere"));
  EXPECT_FALSE(Handler().CurrentlyTransitioning());
  EXPECT_TRUE(InputOn());
  EXPECT_TRUE(t.LogContains("Nowhere"));
  EXPECT_TRUE(calls->empty());
}

TEST_F(InkTransitionTest, OneHandlerLivesAcrossLoadsAndLaterCopiesGo) {
  TransitionEffectHandler* first = TransitionEffectHandler::Instance();
  t.LoadScene("B");
  EXPECT_EQ(TransitionEffectHandler::Instance(), first);
  engine::Resources::Instantiate("TransitionEffectHandler");
  t.Step();
  EXPECT_EQ(engine::FindObjectsOfType<TransitionEffectHandler>(true).size(), 1u);
  // The copy must take its image with it as well, or a second ink layer would be left behind.
  EXPECT_EQ(engine::FindObjectsOfType<game::TransitionImage>(true).size(), 1u);
  EXPECT_EQ(TransitionEffectHandler::Instance(), first);
}

// No template is registered here, so there is no handler to run the ink. The image must then hide
// itself, since nobody else would, and the load must go ahead directly and still return true.
TEST(InkTransitionWithoutHandler, TheSceneStillLoadsAndTheImageStaysHidden) {
  TestEngine t;
  t.RegisterScene("A", [] {
    ui::Canvas* canvas = ui::DefaultControls::CreateCanvas("Canvas");
    ui::RectTransform::Create("Ink", &canvas->rectTransform())->gameObject().AddComponent<game::TransitionImage>();
  });
  t.RegisterScene("B", [] {});
  t.LoadScene("A");
  t.Step();
  EXPECT_FALSE(engine::FindObjectOfType<game::TransitionImage>()->enabled());
  EXPECT_TRUE(TransitionEffectHandler::LoadSceneWithTransition("B"));
  t.Step();
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "B");
}

}  // namespace
