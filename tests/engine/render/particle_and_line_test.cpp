/*
 * Covers particle systems, lines, trails, meshes and camera coordinates. The logic tests step a
 * test engine by frames or seconds and count live particles or trail points, with steady emission
 * turned off where bursts are counted. The drawing test puts one of each shape into the view of
 * RenderFixture and reads pixels back from the captured frame. The last test checks camera
 * conversions by arithmetic, without drawing.
 */
#include "engine/render/particle_system.h"

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/render/render_fixture.h"

namespace render_test {
namespace {

using engine::Color;
using engine::ParticleSystem;
using engine::Vec2;
using engine::Vec3;

class ParticleLogic : public ::testing::Test {
 protected:
  // Ten particles at time 0 and no steady rate, so the counts below come from the burst alone.
  // Tests change the fields before the first step, since the burst is emitted during stepping.
  ParticleSystem* Make() {
    auto* system = engine::GameObject::Create("Particles")->AddComponent<ParticleSystem>();
    system->rateOverTime = 0;
    system->startLifetime = 1.0f;
    system->bursts = {{0.0f, 10}};
    return system;
  }
  testing_support::TestEngine te_;
};

TEST_F(ParticleLogic, BurstEmitsAndParticlesDieAfterTheirLifetime) {
  auto* system = Make();
  te_.Step();  // Start plays (playOnAwake), the first Update emits the burst
  te_.Step();
  EXPECT_EQ(system->particleCount(), 10);
  // Past the one-second lifetime. Systems loop unless told otherwise, so this also relies on the
  // default cycle lasting longer than the time stepped here; otherwise a second burst would be
  // alive.
  te_.StepSeconds(1.1);
  EXPECT_EQ(system->particleCount(), 0);
}

TEST_F(ParticleLogic, ASpentSystemSleepsUntilPlayedOrEmittedAgain) {
  auto* system = Make();
  system->loop = false;
  system->duration = 0.5f;
  // The burst comes at 0, emission ends at 0.5 s and the last particle dies at about 1 s, so by
  // now nothing is left to update.
  te_.StepSeconds(1.2);
  EXPECT_EQ(system->particleCount(), 0);
  EXPECT_TRUE(system->isSleeping());
  system->Emit(3);
  EXPECT_FALSE(system->isSleeping());
  te_.Step();
  // Three and not thirteen: Emit wakes the system for the particles asked for, without playing it
  // from the start.
  EXPECT_EQ(system->particleCount(), 3);
  te_.StepSeconds(1.1);
  EXPECT_EQ(system->particleCount(), 0);
  EXPECT_TRUE(system->isSleeping());
  system->Play();
  te_.Step();
  // Play starts the cycle over, so the burst at time 0 fires again.
  EXPECT_EQ(system->particleCount(), 10);
}

TEST_F(ParticleLogic, LoopingBurstFiresOncePerCycleAndAOneShotStops) {
  auto* looping = Make();
  looping->duration = 1;
  // The long lifetime keeps every particle alive to the end, so the count is the total ever
  // emitted.
  looping->startLifetime = 10;
  auto* once = Make();
  once->duration = 1;
  once->loop = false;
  once->startLifetime = 10;
  te_.Step();
  te_.StepSeconds(2.5, 0.05);
  EXPECT_EQ(looping->particleCount(), 30);  // cycles starting at 0, 1 and 2 s
  EXPECT_EQ(once->particleCount(), 10);
  EXPECT_FALSE(once->isPlaying());
  // Not playing means no more emission; alive means particles are still around. A one-shot passes
  // through this state before it ends.
  EXPECT_TRUE(once->IsAlive());
}

TEST_F(ParticleLogic, RateEmitsPerSecondAndStopEndsEmission) {
  auto* system = Make();
  system->bursts.clear();
  system->rateOverTime = 20;
  system->startLifetime = 10;
  te_.Step();
  te_.StepSeconds(0.5, 0.05);
  // 20 per second over 0.5 s makes 10. One either way allows for the extra first step and for a
  // fraction not yet emitted.
  EXPECT_NEAR(system->particleCount(), 10, 1);
  system->Stop();
  int before = system->particleCount();
  te_.StepSeconds(0.5, 0.05);
  EXPECT_EQ(system->particleCount(), before);
  // Plain Stop left the living particles alone; passing true removes them as well.
  system->Stop(true);
  EXPECT_EQ(system->particleCount(), 0);
  EXPECT_FALSE(system->IsAlive());
}

TEST_F(ParticleLogic, ScaledParticlesFreezeAtTimeScaleZeroUnscaledOnesDoNot) {
  auto* scaled = Make();
  auto* unscaled = Make();
  unscaled->useUnscaledTime = true;
  // Both systems must have emitted before time is frozen, or the scaled one would have nothing to
  // keep.
  te_.Step(2);
  engine::Time::SetTimeScale(0);
  te_.StepSeconds(1.5);
  EXPECT_EQ(scaled->particleCount(), 10);
  EXPECT_EQ(unscaled->particleCount(), 0);
}

TEST_F(ParticleLogic, GravityPullsParticlesDown) {
  auto* system = Make();
  system->startSpeed = 0;
  system->gravity = 10;
  te_.Step(2);
  te_.StepSeconds(0.5);
  // Falling from rest at 10 for half a second covers 0.5 * 10 * 0.5 * 0.5 = 1.25 units. The looser
  // limit leaves room for particle size and step rounding, as this is the top edge of the bounds.
  EXPECT_LT(system->worldBounds().yMax(), -0.5f);
}

TEST_F(ParticleLogic, TrailPointsLiveTheirTimeThenGo) {
  auto* trail = engine::GameObject::Create("Trail")->AddComponent<engine::TrailRenderer>();
  trail->SetTime(0.5f);
  // Each step records one point because the trail has moved. Ten default steps must take less than
  // the 0.5 s a point lives, or the first would already be gone.
  for (int i = 0; i < 10; ++i) {
    trail->transform().SetPosition(Vec3(static_cast<float>(i), 0, 0));
    te_.Step();
  }
  EXPECT_EQ(trail->pointCount(), 10);
  te_.StepSeconds(1.0);  // standing still: the old points expire, the current one stays
  EXPECT_EQ(trail->pointCount(), 1);
  trail->Clear();
  // Clear drops the current point too, which expiry leaves in place.
  EXPECT_EQ(trail->pointCount(), 0);
}

class ShapesOfLines : public RenderFixture {};

TEST_F(ShapesOfLines, LineTrailMeshAndParticlesDraw) {
  auto* line = engine::GameObject::Create("Line")->AddComponent<engine::LineRenderer>();
  line->SetPositions({Vec3(-7, 4, 0), Vec3(7, 4, 0)});
  line->SetWidth(1, 1);
  line->SetColors(Color(1, 0, 0), Color(0, 0, 1));

  auto* mesh = engine::GameObject::Create("Mesh")->AddComponent<engine::MeshRenderer>();
  // The reference is kept and used again at the end: edits made through it show in the next frame.
  auto& m = mesh->EditMesh();
  m.vertices = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  m.colors = {Color(0, 1, 0), Color(0, 1, 0), Color(0, 1, 0), Color(0, 1, 0)};
  m.triangles = {0, 1, 2, 0, 2, 3};
  mesh->transform().SetPosition(Vec3(-4, -3, 0));

  auto* particles = engine::GameObject::Create("Particles")->AddComponent<ParticleSystem>();
  particles->rateOverTime = 0;
  particles->startSpeed = 0;
  particles->startSize = 2;
  particles->startColor = Color(1, 1, 0);
  particles->bursts = {{0.0f, 1}};
  particles->transform().SetPosition(Vec3(4, -3, 0));

  auto* trail = engine::GameObject::Create("Trail")->AddComponent<engine::TrailRenderer>();
  trail->SetWidth(1, 1);
  trail->SetTime(10);
  trail->SetColors(Color(1, 1, 1), Color(1, 1, 1));
  // Six positions with a frame at each lay the trail. The same steps let the particle system start
  // and emit its one particle before the capture.
  for (float x = -6; x <= -1; x += 1) {
    trail->transform().SetPosition(Vec3(x, 0, 0));
    te_.Step();
  }
  EXPECT_GE(trail->pointCount(), 5);

  const auto& frame = Frame();
  // At x = -6.5 the colour is 0.5 / 14, about 4%, of the way from red to blue, so red is near 246
  // and blue near 9. The shift picks out red and the mask blue.
  EXPECT_GT(AtWorld(frame, -6.5f, 4) >> 16, 0xE0u);           // nearly red at the start
  EXPECT_LT(AtWorld(frame, -6.5f, 4) & 0xFF, 0x20u);
  EXPECT_GT(AtWorld(frame, 6.5f, 4) & 0xFF, 0xE0u);           // nearly blue at the end
  EXPECT_EQ(AtWorld(frame, -4, -3), 0x00FF00u);
  EXPECT_EQ(AtWorld(frame, 4, -3), 0xFFFF00u);
  EXPECT_EQ(AtWorld(frame, -3.5f, 0), 0xFFFFFFu);
  EXPECT_EQ(AtWorld(frame, -3.5f, 1.5f), kBackground);

  // A bad index makes the mesh draw nothing rather than read past its vertices.
  m.triangles = {0, 1, 9};
  EXPECT_EQ(AtWorld(Frame(), -4, -3), kBackground);
}

TEST(CameraConversion, WorldScreenAndViewportRoundTrip) {
  testing_support::TestEngine::Options options;
  options.width = 200;
  options.height = 100;
  testing_support::TestEngine te(options);
  auto* camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
  // The size is half the view height. At an aspect of 2 the view is 20 x 10 units around (3, 1),
  // so it spans x -7..13 and y -4..6, which gives the corners used below.
  camera->SetOrthographicSize(5);
  camera->transform().SetPosition(Vec3(3, 1, -10));
  EXPECT_FLOAT_EQ(camera->aspect(), 2.0f);
  Vec3 centre = camera->WorldToScreenPoint(Vec3(3, 1, 0));
  EXPECT_NEAR(centre.x, 100, 1e-3);
  EXPECT_NEAR(centre.y, 50, 1e-3);
  Vec3 corner = camera->ScreenToWorldPoint(Vec3(200, 100, 0));
  EXPECT_NEAR(corner.x, 13, 1e-3);
  EXPECT_NEAR(corner.y, 6, 1e-3);
  Vec3 viewport = camera->WorldToViewportPoint(Vec3(-7, -4, 2));
  EXPECT_NEAR(viewport.x, 0, 1e-4);
  EXPECT_NEAR(viewport.y, 0, 1e-4);
  // The z of the point comes through unchanged; it is not the 12 units between the point and the
  // camera.
  EXPECT_FLOAT_EQ(viewport.z, 2);
  camera->SetRect({0.5f, 0, 0.5f, 1});
  Vec3 half = camera->ViewportToScreenPoint(Vec3(0.5f, 0.5f, 0));
  // The camera now fills the right half of the window, so its middle is 100 + 0.5 * 100 = 150.
  EXPECT_NEAR(half.x, 150, 1e-3);
  camera->gameObject().SetTag("MainCamera");
  // The main camera is found by its tag, which is set only just before.
  EXPECT_EQ(engine::Camera::main(), camera);
}

}  // namespace
}  // namespace render_test
