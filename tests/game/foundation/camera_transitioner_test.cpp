/*
 * Tests effects attached to a camera: a transition that covers and uncovers the picture, a camera
 * that draws into a texture with a global name, and a replacement shader. The transition tests
 * load a small scene, advance it in fixed frames and read the progress from the material's
 * _Cutoff, where 0 is open and 1 is covered. End events go into one shared list, so their order is
 * checked as well. The texture and shader tests switch a component off and on, because that is
 * when it takes up its settings.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/render/shader.h"
#include "game/foundation/apply_img_effect_to_cam.h"
#include "game/foundation/camera_transitioner.h"
#include "game/foundation/global_camera_texture.h"
#include "game/foundation/messenger.h"
#include "game/foundation/replacement_shader_effect.h"
#include "support/recorder.h"
#include "support/test_engine.h"

using game::CameraTransitioner;
using testing_support::CallList;
using testing_support::TestEngine;

namespace {

// Twenty frames make a second, so the tolerance of 0.1 on a one-second transition is two frames.
constexpr double kFrame = 0.05;

struct CameraTransitionerTest : testing::Test {
  TestEngine t;
  std::shared_ptr<CallList> calls = std::make_shared<CallList>();
  // The events are static and outlive a test. Holding the connections as members ends them with
  // the fixture, so no handler is left with a dangling this.
  engine::ScopedConnection outEnded, inEnded, ended;

  void SetUp() override {
    game::Messenger::RegisterTemplate();
    // The scene is a function, so every load builds a new camera and transitioner.
    t.RegisterScene("Menu", [] {
      auto* object = engine::GameObject::Create("Main Camera");
      object->AddComponent<engine::Camera>();
      object->AddComponent<CameraTransitioner>();
    });
    outEnded = CameraTransitioner::OnTransOutEnded().Add([this] { calls->push_back("out ended"); });
    inEnded = CameraTransitioner::OnTransInEnded().Add([this] { calls->push_back("in ended"); });
    ended = CameraTransitioner::OnTransEnded().Add([this] { calls->push_back("ended"); });
  }
  // The frame after loading lets the new scene come up before Instance() is read. A later Start()
  // replaces the transitioner, so references from an earlier one must not be kept.
  CameraTransitioner& Start() {
    t.LoadScene("Menu");
    t.Step(1, kFrame);
    return *CameraTransitioner::Instance();
  }
  static float Cutoff(CameraTransitioner& transitioner) { return transitioner.instancedMaterial()->GetFloat("_Cutoff"); }
  static bool Covering(CameraTransitioner& transitioner) { return transitioner.imgEffectScript->enabled(); }
};

TEST_F(CameraTransitionerTest, OutCoversAndInUncoversOverOneSecond) {
  struct Case {
    bool out;
    float from, to;
    CallList events;
  };
  for (const Case& c : {Case{true, 0, 1, {"out ended", "ended"}}, Case{false, 1, 0, {"in ended", "ended"}}}) {
    SCOPED_TRACE(c.out ? "out" : "in");
    // Both cases record into the same list, so the events of the first have to go.
    calls->clear();
    CameraTransitioner& transitioner = Start();
    EXPECT_FALSE(Covering(transitioner));
    c.out ? transitioner.TransitionOut(1) : transitioner.TransitionIn(1);
    EXPECT_TRUE(transitioner.InTransition());
    EXPECT_TRUE(Covering(transitioner));
    t.StepSeconds(0.5, kFrame);
    EXPECT_NEAR(Cutoff(transitioner), 0.5f, 0.1f);
    // The time is now 1.05 s: the value has arrived, but the end is still being held and no event
    // has fired. By 1.3 s, after the next steps, the hold is over and the events are in, the
    // specific one before the general one.
    t.StepSeconds(0.55, kFrame);
    EXPECT_EQ(Cutoff(transitioner), c.to) << "exactly the end value";
    EXPECT_TRUE(transitioner.InTransition()) << "it holds the end for a moment";
    EXPECT_TRUE(calls->empty());
    t.StepSeconds(0.25, kFrame);
    EXPECT_FALSE(transitioner.InTransition());
    EXPECT_FALSE(Covering(transitioner)) << "the scene shows again";
    EXPECT_EQ(*calls, c.events);
  }
}

TEST_F(CameraTransitionerTest, InDuringOutTakesOverFromFullCoverWithoutTheOutEvents) {
  CameraTransitioner& transitioner = Start();
  transitioner.TransitionOut(1);
  t.StepSeconds(0.5, kFrame);
  // Makes sure that the outward transition is not yet near full cover, so that the value above 0.9
  // below can come only from the new one.
  ASSERT_LT(Cutoff(transitioner), 0.7f);
  transitioner.TransitionIn(1);
  EXPECT_GT(Cutoff(transitioner), 0.9f) << "jumps to its own start value";
  EXPECT_TRUE(Covering(transitioner));
  // Long enough for the rest of the first transition as well as the whole second one, so late
  // events from the first would be caught.
  t.StepSeconds(2, kFrame);
  EXPECT_EQ(Cutoff(transitioner), 0.0f);
  EXPECT_EQ(*calls, (CallList{"in ended", "ended"}));
}

TEST_F(CameraTransitionerTest, AZeroDurationSetsTheEndAtOnceAndEndsAMomentLater) {
  CameraTransitioner& transitioner = Start();
  transitioner.TransitionOut(0);
  // Read before any frame has passed: the call itself sets the value. The hold still applies, so
  // the events come some frames later.
  EXPECT_EQ(Cutoff(transitioner), 1.0f);
  t.Step(1, kFrame);
  EXPECT_TRUE(transitioner.InTransition());
  t.StepSeconds(0.2, kFrame);
  EXPECT_FALSE(transitioner.InTransition());
  EXPECT_EQ(*calls, (CallList{"out ended", "ended"}));
}

TEST_F(CameraTransitionerTest, ItHoldsWhileTheGameIsPaused) {
  CameraTransitioner& transitioner = Start();
  transitioner.TransitionOut(1);
  t.StepSeconds(0.3, kFrame);
  float held = Cutoff(transitioner);
  // The transition follows scaled time, so two real seconds at scale 0 move it nowhere and do not
  // end it.
  engine::Time::SetTimeScale(0);
  t.StepSeconds(2, kFrame);
  EXPECT_EQ(Cutoff(transitioner), held);
  EXPECT_TRUE(transitioner.InTransition());
  engine::Time::SetTimeScale(1);
  // About 0.7 s of the transition remain, and one second leaves room for the hold too.
  t.StepSeconds(1, kFrame);
  EXPECT_EQ(*calls, (CallList{"out ended", "ended"}));
}

TEST_F(CameraTransitionerTest, FullBlackStaysCoveredUntilATransitionEnds) {
  CameraTransitioner& transitioner = Start();
  transitioner.GoFullBlack();
  t.StepSeconds(3, kFrame);
  EXPECT_TRUE(transitioner.InTransition());
  EXPECT_TRUE(Covering(transitioner));
  EXPECT_EQ(Cutoff(transitioner), 1.0f);
  // Full black has no end of its own; a transition has to release it. The list below holds just
  // that transition's events, so going black raised none.
  transitioner.TransitionIn(0.5f);
  t.StepSeconds(1, kFrame);
  EXPECT_FALSE(transitioner.InTransition());
  EXPECT_EQ(*calls, (CallList{"in ended", "ended"}));
}

TEST_F(CameraTransitionerTest, ASceneAskedToStartCoveredDoesSoOnlyForTheScreenTransitionKey) {
  struct Case {
    const char* key;
    bool covered;
  };
  for (const Case& c : {Case{"ScreenTransition", true}, Case{"Other", false}}) {
    SCOPED_TRACE(c.key);
    // This first load provides a Messenger to send through. The message then waits for the scene
    // that Start() loads, so it has to be sent before that call. The value is true in both cases,
    // which leaves the key to decide.
    t.LoadScene("Menu");
    game::Messenger::Instance()->SendDefaultMessage("TransitionMessage", {{c.key, true}});
    CameraTransitioner& transitioner = Start();
    EXPECT_EQ(transitioner.InTransition(), c.covered);
    EXPECT_EQ(Covering(transitioner), c.covered);
    EXPECT_TRUE(game::Messenger::Instance()->ReceiveMessage("TransitionMessage").empty()) << "read once";
  }
}

TEST_F(CameraTransitionerTest, TheEffectPutsItsMaterialOnTheCameraOnlyWhileEnabled) {
  CameraTransitioner& transitioner = Start();
  auto* camera = transitioner.GetComponent<engine::Camera>();
  EXPECT_TRUE(camera->imageEffects().empty());
  transitioner.TransitionOut(1);
  ASSERT_EQ(camera->imageEffects().size(), 1u);
  EXPECT_EQ(camera->imageEffects()[0], transitioner.instancedMaterial());
  t.StepSeconds(2, kFrame);
  EXPECT_TRUE(camera->imageEffects().empty());
}

TEST(CameraTextureTest, EachEnablingMakesAFreshDownsizedTextureUnderItsGlobalName) {
  // The options are built in a lambda called on the spot, because the screen size must be known
  // when the engine is constructed.
  TestEngine t([] {
    TestEngine::Options o;
    o.width = 640;
    o.height = 360;
    return o;
  }());
  auto* object = engine::GameObject::Create("Refraction Camera");
  auto* camera = object->AddComponent<engine::Camera>();
  auto* reflection = object->AddComponent<game::ReflectionCamera>();
  EXPECT_EQ(reflection->_globalTextureName, "_GlobalRefractionTex");
  EXPECT_EQ(game::TutorialCamera()._globalTextureName, "_GlobalTutorialTex");
  // The texture is made on enabling, so the new downSize takes effect only after switching off and
  // on.
  reflection->SetEnabled(false);
  reflection->downSize = 2;
  reflection->SetEnabled(true);
  // A weak pointer, so that the test itself does not keep the old texture alive and the last check
  // can see it go.
  std::weak_ptr<engine::RenderTexture> first = camera->targetTexture();
  ASSERT_FALSE(first.expired());
  // downSize counts halvings and is not a divisor: 640 becomes 320, then 160, and 360 becomes 90.
  EXPECT_EQ(first.lock()->width(), 160);
  EXPECT_EQ(first.lock()->height(), 90);
  EXPECT_EQ(first.lock()->filter(), engine::Texture::Filter::Bilinear);
  reflection->SetEnabled(false);
  // Sizing from the existing 160-wide target would give 40 here.
  reflection->SetEnabled(true);
  EXPECT_NE(camera->targetTexture(), nullptr);
  EXPECT_EQ(camera->targetTexture()->width(), 160) << "sized from the screen, not from the old texture";
  EXPECT_TRUE(first.expired()) << "the old texture is dropped everywhere, the global name included";
}

TEST(ReplacementShaderTest, TheCameraUsesTheReplacementOnlyWhileEnabled) {
  TestEngine t;
  auto* object = engine::GameObject::Create("Camera");
  auto* camera = object->AddComponent<engine::Camera>();
  auto* effect = object->AddComponent<game::ReplacementShaderEffect>();
  EXPECT_EQ(camera->replacementShader(), nullptr) << "nothing set yet";
  // The shader is handed to the camera on enabling, so it is assigned while the effect is off.
  effect->SetEnabled(false);
  effect->replacement = engine::Shader::CreateFragment("Test/Flat", "#version 300 es\nvoid main() {}\n");
  effect->SetEnabled(true);
  EXPECT_EQ(camera->replacementShader(), effect->replacement);
  effect->SetEnabled(false);
  EXPECT_EQ(camera->replacementShader(), nullptr);
}

}  // namespace
