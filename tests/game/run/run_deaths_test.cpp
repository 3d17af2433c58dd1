#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/physics/collider2d.h"
#include "engine/render/camera.h"
#include "game/run/run_fixture.h"

using game::CharacterMover;
using run_testing::RunFixture;

namespace {

// A kill zone as the hazards make them: a trigger that kills the blob it touches.
struct KillZone : engine::Behaviour {
  void OnTriggerEnter2D(engine::Collider2D& other) override {
    if (!other.gameObject().CompareTag(CharacterMover::kPlayerTag)) return;
    if (auto* blob = other.gameObject().GetComponent<CharacterMover>()) blob->Die(true, false, true);
  }
};

struct DeathCase {
  const char* name;
  std::function<void(RunFixture&)> place;
  float diesFrom, diesTo;  // where the blob's centre is when it dies
  bool aheadOfTheCamera = false;  // ... counted from the camera's x
};

TEST(RunDeathsTest, EachAutomaticDeathAndAHazardEndTheRunWhereTheyShould) {
  const float r = RunFixture::kRadius;
  const DeathCase cases[] = {
      // The side of a platform: at the first touch.
      {"side hit", [](RunFixture& run) { run.Block(10, 0, 2.1f, 2.1f, CharacterMover::kPlatformTag); },
       10 - r - 0.1f, 10 - r + 0.05f},
      // Ground only stops the blob; four steps without forward motion kill it.
      {"stuck", [](RunFixture& run) { run.Block(10, 0, 2.1f, 2.1f); }, 10 - r - 0.1f, 10 - r + 0.05f},
      // More than 20 ahead of a camera that does not follow (the blob put
      // it at its lead when it started).
      {"out of view",
       [](RunFixture&) {
         engine::GameObject* view = engine::GameObject::Create("Main Camera");
         view->SetTag("MainCamera");
         view->AddComponent<engine::Camera>();
       },
       20, 20.15f, true},
      {"hazard",
       [](RunFixture&) {
         engine::GameObject* zone = engine::GameObject::Create("Spikes");
         zone->transform().SetPosition({8, 0.5f, 0});
         auto* box = zone->AddComponent<engine::BoxCollider2D>();
         box->SetIsTrigger(true);
         zone->AddComponent<KillZone>();
       },
       7.5f - r - 0.1f, 7.5f - r + 0.2f},
  };
  for (const DeathCase& c : cases) {
    RunFixture run;
    run.Floor();
    c.place(run);
    std::optional<float> diedAt;
    std::optional<int> stepOfDeath;
    CharacterMover* blob = run.StartRun();
    int stopped = -1;
    engine::ScopedConnection death = run.state->OnGameEnding().Add([&](bool) {
      diedAt = RunFixture::At(blob).x;
      stepOfDeath = blob->fixedSteps();
    });
    for (int step = 0; step < 400 && !diedAt; ++step) {
      run.Steps(1);
      if (stopped < 0 && !diedAt && blob->rigidbody()->velocity().x < 0.001f && blob->speed > 0) {
        stopped = blob->fixedSteps();
      }
    }
    ASSERT_TRUE(diedAt) << c.name;
    const engine::Camera* camera = engine::Camera::main();
    const float from = c.aheadOfTheCamera && camera ? camera->gameObject().transform().position().x : 0;
    EXPECT_GE(*diedAt - from, c.diesFrom) << c.name;
    EXPECT_LE(*diedAt - from, c.diesTo) << c.name;
    EXPECT_EQ(*run.events, (std::vector<std::string>{"starting", "try", "lose"})) << c.name;
    EXPECT_EQ(run.handler->ActualCharacter(), nullptr) << c.name;
    if (std::string(c.name) == "stuck") EXPECT_EQ(*stepOfDeath - stopped, 3) << "the fourth step without motion";
    run.Steps(1);
    EXPECT_TRUE(engine::FindObjectsOfType<CharacterMover>().empty()) << c.name << ": the blob is gone";
  }
}

TEST(RunDeathsTest, WithTheHelmetASpikeKillsNobodyButTheBlobsOwnDeathsStill) {
  struct Case {
    bool evenKillWithHelmet;
    bool dies;
  } cases[] = {{false, false}, {true, true}};
  for (const Case& c : cases) {
    RunFixture run;
    run.Floor();
    CharacterMover* blob = run.StartRun();
    run.Steps(30);
    blob->wearingHelmet = true;
    blob->Die(true, c.evenKillWithHelmet, true);
    EXPECT_EQ(blob->isDead(), c.dies);
    if (!c.dies) {
      EXPECT_TRUE(blob->wearingHelmet) << "the helmet stays on";
      EXPECT_TRUE(blob->currentlyInvincible);
      // The safe window lets only helmet-ignoring kills through; it ends after 0.5 s.
      run.Steps(24);
      EXPECT_TRUE(blob->currentlyInvincible);
      run.Steps(1);
      EXPECT_FALSE(blob->currentlyInvincible);
    }
  }
}

TEST(RunDeathsTest, NothingKillsANewBlobInItsFirstHalfSecond) {
  RunFixture run;
  run.Floor();
  CharacterMover* blob = run.StartRun();
  blob->Die(true, true, true);
  run.Steps(23);
  blob->Die(true, true, true);
  EXPECT_FALSE(blob->isDead());
  run.Steps(1);
  blob->Die(true, true, true);
  EXPECT_TRUE(blob->isDead());
}

TEST(RunDeathsTest, ADeathCountsOnceAndOnlyForTheCurrentBlob) {
  RunFixture run;
  run.Floor();
  CharacterMover* blob = run.StartRun();
  run.Steps(30);
  blob->Die(true, true, true);
  blob->Die(true, true, true);
  run.state->EndGame(false);
  EXPECT_EQ(*run.events, (std::vector<std::string>{"starting", "try", "lose"}));

  // A blob the handler does not hold (left over from an earlier run) cannot end the new one.
  run.handler->RestartCharacter();
  CharacterMover* next = run.StartRun();
  auto* stray = engine::Resources::Instantiate(game::CharacterHandler::kCharacterTemplate)->GetComponent<CharacterMover>();
  run.Steps(30);
  stray->Die(true, true, true);
  EXPECT_FALSE(stray->isDead());
  EXPECT_EQ(run.handler->ActualCharacter(), next);
}

}  // namespace
