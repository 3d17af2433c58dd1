/*
 * Runs small visual and sound components in a test engine and checks what they leave in the scene
 * after a chosen number of frames. Each test builds its objects by hand, steps the engine so that
 * the components start and update, and then reads back particle counts, colours, bounds, materials
 * or playing sounds. The trigger zone has a fixture, which calls the zone's trigger callbacks
 * directly instead of moving bodies into it. The sound and tube camera tests ask for an offscreen
 * engine. Time advances only through the step calls, so waits and expected values are tied to
 * simulated time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_texture.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/sprites.h"
#include "engine/render/trail_renderer.h"
#include "game/foundation/camera_image_effect.h"
#include "game/run/beat_pulsers.h"
#include "game/run/effect_components.h"
#include "game/run/event_based_player.h"
#include "game/run/sound_activator_is_visible.h"
#include "game/run/tube_suck_camera.h"
#include "support/test_engine.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using Zone = game::EventBasedPlayer;

// Serves as the template's key, the name of the object it makes and the entries' particleObject.
// Bursts() finds its objects by this name, so the three must stay the same.
constexpr const char* kBurst = "test/Burst";

struct EventBasedPlayerTest : testing::Test {
  // Must stay the first member: members initialise in order of declaration, and the ones below
  // create objects in the engine that this one sets up.
  testing_support::TestEngine t;
  GameObject* zone = GameObject::Create("Zone");
  Zone* player = zone->AddComponent<Zone>();
  engine::CircleCollider2D* blob = nullptr;
  engine::CircleCollider2D* stone = nullptr;

  EventBasedPlayerTest() {
    engine::Resources::RegisterTemplate(kBurst, [] {
      GameObject* burst = GameObject::Create(kBurst);
      auto* ps = burst->AddComponent<engine::ParticleSystem>();
      // Not looping and five seconds long: bursts pile up during the table of steps, which takes
      // about a second, and are gone by the final check.
      ps->loop = false;
      ps->duration = 5;
      return burst;
    });
    GameObject* b = GameObject::Create("Blob");
    // The tag is what sets the blob apart from the stone, which has the same kind of collider but
    // no tag.
    b->SetTag("Player");
    blob = b->AddComponent<engine::CircleCollider2D>();
    stone = GameObject::Create("Stone")->AddComponent<engine::CircleCollider2D>();
  }
  // Bursts now standing in the scene.
  static int Bursts() {
    int n = 0;
    for (engine::ParticleSystem* ps : engine::FindObjectsOfType<engine::ParticleSystem>()) {
      // Adds 1 for a match and 0 otherwise. An object already marked for destruction can still be
      // found, so it is left out of the count.
      n += ps->gameObject().name() == kBurst && !ps->gameObject().IsDestroying();
    }
    return n;
  }
  // Calls the zone's callback with the given collider, so no physics overlap is needed and a test
  // can enter twice without leaving between.
  void Enter(engine::Collider2D& c) { engine::BehaviourCalls::OnTriggerEnter2D(*player, c); }
  void Exit(engine::Collider2D& c) { engine::BehaviourCalls::OnTriggerExit2D(*player, c); }
};

TEST_F(EventBasedPlayerTest, EntriesPlayOncePerPassageOnTheirSideOfTheZone) {
  // Keeps its default moment, which is entering; the copies below change nothing but that moment.
  Zone::ParticleEntry onEntering;
  onEntering.particleObject = kBurst;
  Zone::ParticleEntry onLeaving = onEntering;
  onLeaving.mikorJatszodjonLe = Zone::WhenToPlay::Kilepeskor;
  Zone::ParticleEntry both = onEntering;
  both.mikorJatszodjonLe = Zone::WhenToPlay::HozzaereskorEsKilepeskor;
  player->particleEntries = {onEntering, onEntering, onLeaving, both};
  t.StepSeconds(1);
  // `bursts` is the running total after the step, not the number it adds: the stone's leaving
  // plays two, the leaving entry and the one for both, and takes the total from 3 to 5.
  // `waitAfter` passes after the check, so it sets the gap before the following row.
  struct Step {
    const char* what;
    bool entering;
    bool byBlob;
    double waitAfter;
    int bursts;
  };
  const Step steps[] = {
      {"the blob enters: the two entering entries and the one for both", true, true, 0.1, 3},
      {"again within a quarter second: none", true, true, 0.3, 3},
      {"a stone enters: only the blob counts going in", true, false, 0, 3},
      {"the stone leaves: anything counts going out", false, false, 0.1, 5},
      {"the blob leaves at once after: too soon for both", false, true, 0.3, 5},
      {"the blob enters later: all three again", true, true, 0, 8},
  };
  for (const Step& s : steps) {
    engine::Collider2D& who = s.byBlob ? static_cast<engine::Collider2D&>(*blob) : *stone;
    s.entering ? Enter(who) : Exit(who);
    t.Step();
    EXPECT_EQ(Bursts(), s.bursts) << s.what;
    t.StepSeconds(s.waitAfter);
  }
  // A burst that does not loop leaves after its longest duration.
  t.StepSeconds(5.1);
  EXPECT_EQ(Bursts(), 0);
}

TEST(TrailColorChangerTest, CyclesRedBlueGreenAndBackOneLegEveryDuration) {
  testing_support::TestEngine t;
  GameObject* o = GameObject::Create("Trail");
  auto* trail = o->AddComponent<engine::TrailRenderer>();
  o->AddComponent<game::TrailColorChanger>();
  t.Step();
  struct Mark {
    double at;
    engine::Color color;
  };
  // The marks are absolute times counted from here, so each pass steps only the difference: 2.05
  // s, then 4.1 - 2.05 = 2.05 s, and so on. Each mark thus falls just after a leg of about two
  // seconds has ended.
  double now = 0;
  for (const Mark m : {Mark{2.05, {0, 0, 1, 1}}, Mark{4.1, {0, 1, 0, 1}}, Mark{6.15, {1, 0, 0, 1}}}) {
    t.StepSeconds(m.at - now);
    now = m.at;
    const engine::Color c = trail->colorGradient().Evaluate(0);
    EXPECT_NEAR(c.r, m.color.r, 0.06f) << m.at;
    EXPECT_NEAR(c.g, m.color.g, 0.06f) << m.at;
    EXPECT_NEAR(c.b, m.color.b, 0.06f) << m.at;
  }
}

TEST(UnscaledTimeParticleTest, KeepsItsParticlesMovingThroughAPause) {
  testing_support::TestEngine t;
  auto make = [](const char* name, bool unscaled) {
    GameObject* o = GameObject::Create(name);
    auto* ps = o->AddComponent<engine::ParticleSystem>();
    // With no steady rate the burst is the only source of particles, and the long lifetime keeps
    // them alive through the test. A change in the bounds therefore means that particles moved,
    // not that some appeared or died.
    ps->rateOverTime = 0;
    ps->bursts = {{0, 5}};
    ps->startSpeed = 3;
    ps->startLifetime = 5;
    if (unscaled) o->AddComponent<game::UnscaledTimeParticle>();
    return ps;
  };
  engine::ParticleSystem* kept = make("Kept", true);
  engine::ParticleSystem* held = make("Held", false);
  t.Step(3);
  // The pause comes after three frames, when both systems have had time to emit. They differ only
  // in the added component, so the held one shows what the pause does without it.
  engine::Time::SetTimeScale(0);
  const engine::Rect keptBefore = kept->worldBounds(), heldBefore = held->worldBounds();
  t.Step(20);
  EXPECT_GT(kept->worldBounds().width, keptBefore.width);
  EXPECT_EQ(held->worldBounds(), heldBefore);
  // The scale is set through a static call, not on an object of this test, so it is put back at
  // the end.
  engine::Time::SetTimeScale(1);
}

TEST(SmallEffectsTest, ARandomSpriteAndAPulsedCopyOfAnImageEffect) {
  testing_support::TestEngine t;
  auto picture = engine::Sprites::Get("shapes/circle");
  GameObject* leaf = GameObject::Create("Leaf");
  leaf->AddComponent<engine::SpriteRenderer>();
  // A list of one picture makes the random choice certain.
  leaf->AddComponent<game::SpriteRandomizer>()->sprites = {picture};
  GameObject* eye = GameObject::Create("Camera");
  eye->AddComponent<engine::Camera>();
  auto* effect = eye->AddComponent<game::CameraImageEffect>();
  auto shared = engine::Material::Create();
  // Set before the first step, in which the pulse swaps in its copy. The local `shared` keeps hold
  // of the original for the comparison below.
  effect->mat = shared;
  auto* pulse = eye->AddComponent<game::PulsingImageEffect>();
  t.Step();
  EXPECT_EQ(leaf->GetComponent<engine::SpriteRenderer>()->sprite(), picture);
  EXPECT_NE(effect->mat, shared) << "the pulse changes a copy, not the shared material";
  EXPECT_FLOAT_EQ(pulse->currentValue, 0);
}

using testing_support::Offscreen;

TEST(SoundActivatorIsVisibleTest, OfOneTypeOnlyTheLastToComeIntoViewPlays) {
  testing_support::TestEngine t(Offscreen());
  engine::Resources::RegisterTemplate("test/Hum", [] {
    GameObject* hum = GameObject::Create("Hum");
    auto* source = hum->AddComponent<engine::AudioSource>();
    // 48000 samples at 48000 a second last one second, far longer than the two frames stepped
    // before each check, so a hum that is silent there did not simply run out.
    source->SetClip(engine::AudioClip::Create("hum", 1, 48000, std::vector<float>(48000, 0.1f)));
    return hum;
  });
  GameObject* eye = GameObject::Create("Main Camera");
  eye->AddComponent<engine::Camera>()->SetOrthographicSize(5);
  eye->transform().SetPosition({0, 0, -10});
  std::vector<game::SoundActivatorIsVisible*> saws;
  for (int i = 0; i < 3; ++i) {
    GameObject* saw = GameObject::Create("Saw");
    saw->AddComponent<engine::SpriteRenderer>()->SetSprite(engine::Sprites::Get("shapes/circle"));
    // At x = 100, 110 and 120 the saws start far outside a view that reaches 5 units up and down
    // from the origin.
    saw->transform().SetPosition({100.0f + 10 * i, 0, 0});
    auto* hum = saw->AddComponent<game::SoundActivatorIsVisible>();
    hum->type = "test/Hum";
    saws.push_back(hum);
  }
  t.Step(2);
  // A saw without a source counts as silent; the pointer is tested first so that it is not
  // followed when null.
  auto playing = [&] {
    std::vector<bool> out;
    for (auto* s : saws) out.push_back(s->audioSource.Get() && s->audioSource->isPlaying());
    return out;
  };
  EXPECT_EQ(playing(), (std::vector<bool>{false, false, false}));
  for (int i = 0; i < 3; ++i) {
    // Brings the saws to x = -4, 0 and 4 one after another, with two frames for each. All three
    // end up in view together, so the silence of the first two comes from the later arrival and
    // not from leaving the view.
    saws[static_cast<std::size_t>(i)]->transform().SetPosition({-4.0f + 4 * i, 0, 0});
    t.Step(2);
  }
  EXPECT_EQ(playing(), (std::vector<bool>{false, false, true}));
  // The first two saws stay in view, yet neither takes the sound back when the last one leaves.
  saws[2]->transform().SetPosition({100, 0, 0});
  t.Step(2);
  EXPECT_EQ(playing(), (std::vector<bool>{false, false, false}));
}

TEST(TubeSuckCameraTest, RendersIntoATextureOf512RowsAndKeepsTheMainCamerasZoomOnceOn) {
  // The width follows the screen's shape at 512 rows: 1920 * 512 / 1080 = 910.2, cut to 910, and
  // 1080 * 512 / 1920 = 288 for a portrait screen.
  EXPECT_EQ(game::TubeSuckCamera::TextureWidth(1920, 1080), 910);
  EXPECT_EQ(game::TubeSuckCamera::TextureWidth(1080, 1920), 288);
  testing_support::TestEngine t(Offscreen());
  GameObject* mainEye = GameObject::Create("Main Camera");
  auto* main = mainEye->AddComponent<engine::Camera>();
  main->SetOrthographicSize(7);
  GameObject* tubeEye = GameObject::Create("Tube Camera");
  auto* tube = tubeEye->AddComponent<engine::Camera>();
  GameObject* quadObject = GameObject::Create("Quad", &tubeEye->transform());
  auto* quad = quadObject->AddComponent<engine::SpriteRenderer>();
  auto* ride = GameObject::Create("TubeSuckCamera")->AddComponent<game::TubeSuckCamera>();
  // The three references are set before the first step, in which the component makes its texture,
  // hands it to the tube camera and switches that camera off.
  ride->mainCamera = main;
  ride->tubeSuckCamera = tube;
  ride->cameraQuad = quad;
  t.Step();
  ASSERT_NE(ride->renderTexture(), nullptr);
  EXPECT_EQ(ride->renderTexture()->height(), 512);
  EXPECT_EQ(tube->targetTexture(), ride->renderTexture());
  EXPECT_FALSE(tube->enabled());
  EXPECT_EQ(game::TubeSuckCamera::Instance(), ride);
  // Once the tube camera is on, the next frame gives it the main camera's size of 7. The quad is
  // then scaled to fill the view: 2 * 7 = 14 high, and 14 times the aspect wide.
  tube->SetEnabled(true);
  t.Step();
  EXPECT_FLOAT_EQ(tube->orthographicSize(), 7);
  EXPECT_NEAR(quadObject->transform().localScale().y, 14, 1e-4f);
  EXPECT_NEAR(quadObject->transform().localScale().x, 14 * tube->aspect(), 1e-3f);
}

}  // namespace
