/*
 * Checks the decorations that move by themselves or with the music: a swinging cage, a scaling
 * leaf, and followers and pulsers driven by the audio bands. The tests set timers or band values
 * directly and step the engine, so no sound is needed. The band buffer is static and shared
 * between tests, so it is silenced before use and again afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "game/foundation/audio_peer.h"
#include "game/run/beat_followers.h"
#include "game/run/beat_pulsers.h"
#include "game/run/cage_pivot_rotation.h"
#include "game/run/random_scale_object.h"
#include "support/test_engine.h"

namespace {

using engine::GameObject;
using engine::Vec3;

constexpr float kPi = std::numbers::pi_v<float>;

TEST(CagePivotRotationTest, SwingsBetweenItsAnglesOnceEveryTwoPiOverItsSpeed) {
  testing_support::TestEngine t;
  auto* a = GameObject::Create("A")->AddComponent<game::CagePivotRotation>();
  auto* b = GameObject::Create("B")->AddComponent<game::CagePivotRotation>();
  EXPECT_NE(a->startingOffset, b->startingOffset);
  // The offset differs between instances, so it is zeroed to make the angles below predictable.
  a->startingOffset = 0;
  a->rotationSpeed = 2;
  struct Case {
    float seconds, angle;
  };
  // With speed 2 a full swing takes 2 * pi / 2 = pi seconds: the peak of 5 comes after a quarter
  // of it, at pi / 4, and the opposite peak at 3 * pi / 4.
  for (const Case c : {Case{0, 0}, Case{kPi / 4, 5}, Case{kPi / 2, 0}, Case{3 * kPi / 4, -5}, Case{kPi, 0}}) {
    EXPECT_NEAR(a->AngleAt(c.seconds), c.angle, 1e-3f) << c.seconds;
  }
  // Set at the peak, where the angle hardly changes, so the time a step may add stays within the
  // tolerance.
  a->fTimer = kPi / 4;
  t.Step();
  EXPECT_NEAR(a->transform().eulerAngles().z, 5, 1e-2f);
}

TEST(RandomScaleObjectTest, WaitsGrowsItsHeightWaitsAndShrinksBack) {
  testing_support::TestEngine t;
  GameObject* leaf = GameObject::Create("Leaf");
  auto* breathing = GameObject::Create("Breathing")->AddComponent<game::RandomScaleObject>();
  breathing->_scalers = {{nullptr, {game::RandomScaleObject::Scaler{leaf}}}};
  t.Step();
  // The checks fall at about 2.9, 3.5, 4.1, 6.9 and 8.4 seconds: still at rest, halfway up, fully
  // grown, still grown, and back at the start.
  t.StepSeconds(2.9);
  EXPECT_EQ(leaf->transform().localScale(), Vec3(1));
  t.StepSeconds(0.6);
  const Vec3 half = leaf->transform().localScale();
  EXPECT_GT(half.y, 1.2f);
  EXPECT_LT(half.y, 1.8f);
  t.StepSeconds(0.6);
  EXPECT_EQ(leaf->transform().localScale(), Vec3(1, 2, 0));
  t.StepSeconds(2.8);
  EXPECT_EQ(leaf->transform().localScale(), Vec3(1, 2, 0));
  t.StepSeconds(1.5);
  EXPECT_EQ(leaf->transform().localScale(), Vec3(1));
}

TEST(BeatDecorationTest, WithTheMusicSilentFollowersKeepTheirStartScaleAndPulsersRest) {
  testing_support::TestEngine t;
  game::AudioPeer::_bandBuffer.fill(0);
  GameObject* flower = GameObject::Create("Flower");
  flower->transform().SetLocalScale({1.5f, 0.5f, 1});
  flower->AddComponent<game::BeetFollower>();
  auto* pulser = GameObject::Create("Canvas")->AddComponent<game::CanvasPulser>();
  t.Step(30);
  EXPECT_EQ(flower->transform().localScale(), Vec3(1.5f, 0.5f, 1));
  EXPECT_NEAR(pulser->currentValue, 0, 1e-6f);
  // A loud band grows the follower by twice its value.
  const int band = game::BeatBands::Instance()->followerBand;
  EXPECT_GE(band, 1);
  EXPECT_LE(band, 7);
  // Twice 0.25 adds 0.5 to the start scale: 1.5 becomes 2 and 0.5 becomes 1.
  game::AudioPeer::_bandBuffer[static_cast<std::size_t>(band)] = 0.25f;
  t.Step();
  EXPECT_NEAR(flower->transform().localScale().x, 2, 1e-5f);
  EXPECT_NEAR(flower->transform().localScale().y, 1, 1e-5f);
  game::AudioPeer::_bandBuffer.fill(0);
}

TEST(BeatDecorationTest, APulsingBackgroundOnAMaterialWithoutThePulseLeaves) {
  testing_support::TestEngine t;
  GameObject* plain = GameObject::Create("Plain");
  plain->AddComponent<engine::SpriteRenderer>()->SetSharedMaterial(engine::Material::Create());
  plain->AddComponent<game::PulsingBackground>();
  GameObject* pulsing = GameObject::Create("Pulsing");
  auto material = engine::Material::Create();
  // Setting the value gives this material the pulse property, the one thing that sets it apart
  // from the plain one.
  material->SetFloat(game::PulsingBackground::kPulseT, 0);
  pulsing->AddComponent<engine::SpriteRenderer>()->SetSharedMaterial(material);
  pulsing->AddComponent<game::PulsingBackground>();
  t.Step(2);
  EXPECT_EQ(plain->GetComponent<game::PulsingBackground>(), nullptr);
  EXPECT_NE(pulsing->GetComponent<game::PulsingBackground>(), nullptr);
}

}  // namespace
