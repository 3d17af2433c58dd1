/*
 * Covers animation tracks in two halves. The first samples KeyframeTrack directly, for the
 * interpolation modes and for types that can or cannot blend. The second binds tracks to objects:
 * tracks are added to a state of a controller, an Animator on the root plays that state at a
 * chosen time, and the test reads what was written to the objects. Tracks name their targets by a
 * path from the animator's object.
 */
#include <memory>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/anim/curve_track.h"
#include "engine/anim/keyframe_track.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "support/test_engine.h"

using engine::AnimationCurve;
using engine::AnimatorController;
using engine::Color;
using engine::GameObject;
using engine::KeyframeTrack;
using engine::KeyInterpolation;
using engine::Vec2;
using engine::Vec3;

namespace {

struct SampleCase {
  KeyInterpolation interpolation;
  float time, expected;
};

class KeyframeSampling : public testing::TestWithParam<SampleCase> {};

TEST_P(KeyframeSampling, BetweenAndAroundTheKeys) {
  KeyframeTrack<float> track("", GetParam().interpolation);
  // AddKey returns the track for chaining and keeps the keys sorted, so the values are 0, 10 and
  // 30 at times 0, 1 and 2.
  track.AddKey(2, 30).AddKey(0, 0).AddKey(1, 10);
  EXPECT_FLOAT_EQ(track.Evaluate(GetParam().time), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, KeyframeSampling,
    testing::Values(SampleCase{KeyInterpolation::Linear, -1, 0}, SampleCase{KeyInterpolation::Linear, 0.5f, 5},
                    SampleCase{KeyInterpolation::Linear, 1.5f, 20}, SampleCase{KeyInterpolation::Linear, 9, 30},
                    SampleCase{KeyInterpolation::Constant, 0.99f, 0}, SampleCase{KeyInterpolation::Constant, 1, 10},
                    SampleCase{KeyInterpolation::Constant, 1.99f, 10},
                    SampleCase{KeyInterpolation::EaseInOut, 0.25f, 1.5625f},
                    SampleCase{KeyInterpolation::EaseInOut, 1.5f, 20}));

TEST(KeyframeTrack, BlendsColoursAndVectorsAndStepsEverythingElse) {
  KeyframeTrack<Color> colour;
  colour.AddKey(0, Color(0, 0, 0, 0)).AddKey(1, Color(1, 0.5f, 0, 1));
  EXPECT_EQ(colour.Evaluate(0.5f), Color(0.5f, 0.25f, 0, 0.5f));
  KeyframeTrack<Vec3> position;
  position.AddKey(0, Vec3(0)).AddKey(2, Vec3(2, 4, 6)).AddKey(2, Vec3(4, 8, 12));  // same time: replaced
  // Halfway to the replacing key (4, 8, 12); had the first key at time 2 stayed, this would be (1,
  // 2, 3).
  EXPECT_EQ(position.Evaluate(1), Vec3(2, 4, 6));
  EXPECT_EQ(position.keys().size(), 2u);

  KeyframeTrack<std::string> sprite("", KeyInterpolation::Linear);  // cannot blend: steps
  sprite.AddKey(0, "idle_0").AddKey(0.1f, "idle_1");
  EXPECT_EQ(sprite.interpolation(), KeyInterpolation::Constant);
  EXPECT_EQ(sprite.Evaluate(0.09f), "idle_0");
  EXPECT_EQ(sprite.Evaluate(0.1f), "idle_1");
  KeyframeTrack<bool> flag;
  flag.AddKey(0, false).AddKey(0.5f, true);
  EXPECT_FALSE(flag.Evaluate(0.49f));
  EXPECT_TRUE(flag.Evaluate(0.5f));
}

// A component of the game's kind, animated through a setter.
struct Label : engine::Component {
  Color color;
  std::string sprite;
};

// Builds Popup/Panel/Title, with the animator to sit on Popup. Members are built in the order
// written: the test engine comes before the objects, and the controller before `show`, which
// refers to a state inside it. That state lasts 1 second, so normalized time equals seconds here.
struct TrackBindingTest : testing::Test {
  testing_support::TestEngine t;
  GameObject* root = GameObject::Create("Popup");
  GameObject* panel = GameObject::Create("Panel", &root->transform());
  GameObject* title = GameObject::Create("Title", &panel->transform());
  Label* label = title->AddComponent<Label>();
  std::shared_ptr<AnimatorController> controller = std::make_shared<AnimatorController>();
  engine::AnimatorState& show = controller->layer(0).AddState("Show", 1);

  // The Animator is added at the first call, after the test has added its tracks; later calls
  // reuse it and jump to another time. No frame is stepped, because Play writes the pose at once.
  void PlayAt(float normalizedTime) {
    auto* animator = root->GetComponent<engine::Animator>();
    if (!animator) animator = root->AddComponent<engine::Animator>(controller);
    animator->Play("Show", 0, normalizedTime);
  }
  int LogCount(const std::string& text) const {
    int n = 0;
    for (const auto& line : t.logLines()) n += line.find(text) != std::string::npos;
    return n;
  }
};

TEST_F(TrackBindingTest, ComponentSetterOnAChildPath) {
  show.AddTrack<Color>("Panel/Title")
      .AddKey(0, Color(1, 1, 1, 0))
      .AddKey(1, Color(1, 1, 1, 1))
      .Bind<Label>([](Label& l, Color c) { l.color = c; });
  show.AddTrack<std::string>("Panel/Title")
      .AddKey(0, "a")
      .AddKey(0.5f, "b")
      .Bind<Label>([](Label& l, const std::string& s) { l.sprite = s; });
  // The colour blends, so its alpha equals the time, while the string holds "a" until its key at
  // 0.5.
  PlayAt(0.25f);
  EXPECT_FLOAT_EQ(label->color.a, 0.25f);
  EXPECT_EQ(label->sprite, "a");
  PlayAt(0.75f);
  EXPECT_FLOAT_EQ(label->color.a, 0.75f);
  EXPECT_EQ(label->sprite, "b");
}

TEST_F(TrackBindingTest, TransformAndActiveBindings) {
  // The z values differ from the defaults, so a Vec2 track that overwrote z would show.
  panel->transform().SetLocalPosition(Vec3(0, 0, 7));
  panel->transform().SetLocalScale(Vec3(1, 1, 3));
  show.AddTrack<Vec2>("Panel").AddKey(0, Vec2(0)).AddKey(1, Vec2(10, 20)).BindLocalPosition();
  show.AddTrack<Vec2>("Panel").AddKey(0, Vec2(0)).AddKey(1, Vec2(2, 4)).BindLocalScale();
  show.AddCurveTrack("Panel/Title", AnimationCurve::Linear(0, 0, 1, 90)).BindRotationZ();
  show.AddTrack<Vec3>().AddKey(0, Vec3(5, 6, 7)).BindLocalPosition();
  show.AddTrack<bool>("Panel/Title").AddKey(0, false).AddKey(0.5f, true).BindActive();
  PlayAt(0.25f);
  EXPECT_EQ(panel->transform().localPosition(), Vec3(2.5f, 5, 7));  // a Vec2 keeps z
  EXPECT_EQ(panel->transform().localScale(), Vec3(0.5f, 1, 3));
  // A quarter of the way from 0 to 90 degrees; compared with a tolerance because the angle is read
  // back from the transform.
  EXPECT_NEAR(title->transform().localEulerAngles().z, 22.5f, 1e-3f);
  EXPECT_EQ(root->transform().localPosition(), Vec3(5, 6, 7));  // an empty path is the animator's object
  EXPECT_FALSE(title->activeSelf());
  PlayAt(0.5f);
  EXPECT_TRUE(title->activeSelf());  // found and switched on although it was inactive
}

TEST_F(TrackBindingTest, MissingTargetsAndBindingsAreLoggedOnceAndSkipped) {
  show.AddTrack<float>("Panel/Gone").AddKey(0, 1).BindRotationZ();
  show.AddTrack<Color>("Panel").AddKey(0, Color()).Bind<Label>([](Label& l, Color c) { l.color = c; });
  show.AddTrack<float>("Panel").AddKey(0, 1);  // never bound
  // The good track comes last, so a broken one that stopped the tracks after it would leave the
  // title's scale unchanged.
  show.AddTrack<Vec3>("Panel/Title").AddKey(0, Vec3(3)).BindLocalScale();
  PlayAt(0);
  // More frames evaluate the same broken tracks again, which gives the messages a chance to
  // repeat.
  t.Step(3);
  EXPECT_EQ(title->transform().localScale(), Vec3(3));  // the good track still writes
  EXPECT_EQ(LogCount("animates 'Panel/Gone', which is not there"), 1);
  EXPECT_EQ(LogCount("animates a component that 'Panel' lacks"), 1);
  EXPECT_EQ(LogCount("bound to nothing"), 1);
}

}  // namespace
