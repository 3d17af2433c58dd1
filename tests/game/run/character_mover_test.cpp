/*
 * Checks the rules of the running blob: deaths and what they record, the delayed start, platform
 * contacts, inverted gravity, jetpack, finish tube and debug aids. StandingBlob starts a run over
 * a floor and steps it past the start; the fixture inherits it, while tests that need other level
 * data or a fresh run per case build their own. Some tests let the engine step and watch the blob,
 * others call the collision and trigger handlers directly, so that normals and order are exact.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/core/time.h"
#include "engine/render/particle_system.h"
#include "engine/physics/collision2d.h"
#include "game/foundation/audio_config_database.h"
#include "game/foundation/sound_manager.h"
#include "game/player/profile.h"
#include "game/run/development_cheats.h"
#include "game/run/run_fixture.h"

using game::CharacterMover;
using game::GameStateController;
using run_testing::RunFixture;

namespace {

// A blob standing on the floor, past its first half second.
struct StandingBlob {
  RunFixture run;
  CharacterMover* blob = nullptr;

  explicit StandingBlob(RunFixture::Level level = {}) : run(std::move(level)) {
    run.Floor();
    blob = run.StartRun();
    run.Steps(30);
  }
};

struct CharacterMoverTest : testing::Test, StandingBlob {};

TEST(CharacterMoverRulesTest, ADeathTellsHowFarTheRunGotEvenWithoutAProperFinish) {
  // Percent is the place of death over the finish, cut down to a whole number and held within 0 to
  // 100: 99.9 of 100 gives 99, 130 gives 100 and -4 gives 0. A finish at 0 or below leaves no
  // share to work out and gives 0.
  struct Case {
    float finishX, diedAtX;
    int percent;
  } cases[] = {{100, 50, 50}, {100, 99.9f, 99}, {100, 130, 100}, {100, -4, 0}, {0, 50, 0}, {-20, 5, 0}};
  for (const Case& c : cases) {
    StandingBlob fresh({.finishX = c.finishX});
    fresh.blob->transform().SetPosition({c.diedAtX, 1, 0});
    fresh.blob->Die(true, true, true);
    EXPECT_EQ(fresh.run.state->percent, c.percent) << c.finishX << " " << c.diedAtX;
  }
}

TEST(CharacterMoverRulesTest, TheRecordKeepsTheFarthestDeath) {
  // The farther x wins: 12.5 beats 0 but not 30. A stored record that is not beaten stays as it
  // was written, even without the closing semicolon that a new one gets; y comes along with the
  // new x.
  struct Case {
    std::string stored;
    float x;
    std::string after;
  } cases[] = {
      {"0;0", 0, "0;0"},                  // a death at the start changes nothing
      {"0;0", 12.5f, "12.5;0.8;"},
      {"30;1;", 12.5f, "30;1;"},
      {"not a record", 3, "3;0.8;"},      // a damaged value gives way
  };
  for (const Case& c : cases) {
    StandingBlob fresh;
    // Written after the run has started, so the death must compare with what is stored now and not
    // with a value kept from the start.
    game::ProtectedPlayerPrefs::SetString("Run test_Record", c.stored);
    fresh.blob->transform().SetPosition({c.x, 0.8f, 0});
    fresh.blob->Die(true, true, true);
    EXPECT_EQ(game::ProtectedPlayerPrefs::GetString("Run test_Record", ""), c.after) << c.stored;
  }
}

TEST(CharacterMoverRulesTest, OnlyDeathsOnBuiltInLevelsBringTheSkipCloser) {
  struct Case {
    int levelNumber;
    int failsLeftAfter;
  } cases[] = {{5, 4}, {1, 4}, {-1, 10}};
  for (const Case& c : cases) {
    StandingBlob fresh({.number = c.levelNumber});
    fresh.run.state->failsLeftUntilSkip = c.levelNumber < 0 ? 10 : 5;
    fresh.blob->Die(true, true, true);
    EXPECT_EQ(fresh.run.state->failsLeftUntilSkip, c.failsLeftAfter) << c.levelNumber;
  }
}

TEST_F(CharacterMoverTest, ADeathDuringAPauseOfTheTutorialBringsTimeBack) {
  engine::Time::SetTimeScale(0);
  blob->Die(true, true, true);
  EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST(CharacterMoverRulesTest, OnGroundTheBlobRunsAtOnceOnAPlatformOnlyAfterItsStartDelay) {
  {
    RunFixture onGround;
    onGround.Floor();
    CharacterMover* b = onGround.StartRun();
    onGround.Steps(1);
    EXPECT_FLOAT_EQ(b->speed, b->startSpeed);
    ASSERT_TRUE(b->collPS);
    EXPECT_GT(b->collPS->particleCount(), 0) << "the start's burst comes with the early start";
  }
  RunFixture onPlatform;
  onPlatform.Block(-50, -5, 1200, 5, CharacterMover::kPlatformTag);
  CharacterMover* b = onPlatform.StartRun();
  // 18 steps are 0.3 seconds at 60 a second, still inside the delay; two more take the blob past
  // its end.
  onPlatform.Steps(18);
  EXPECT_EQ(b->speed, 0);
  EXPECT_NEAR(RunFixture::At(b).x, 0, 0.01f);
  EXPECT_EQ(b->collPS->particleCount(), 0);
  onPlatform.Steps(2);
  EXPECT_FLOAT_EQ(b->speed, b->startSpeed);
  EXPECT_GT(b->collPS->particleCount(), 0);
}

TEST(CharacterMoverRulesTest, ALandingFromAJumpOnAPlatformAheadSpeedsTheBlobUp) {
  RunFixture air;
  // The platform's middle lies one cell ahead of where the blob comes down.
  air.Block(game::LevelManager::GRID_SIZE - 3, -5, 6, 5, CharacterMover::kPlatformTag);
  air.spawn->transform().SetPosition({0, RunFixture::kRadius + 0.3f, 0});
  CharacterMover* b = air.StartRun();
  // Set by hand so that the short drop of 0.3 counts as the end of a jump. The loop stops at the
  // step that lands, because further steps would carry the blob past the place checked below.
  b->jumped = true;
  for (int step = 0; step < 15 && b->jumped; ++step) air.Steps(1);
  ASSERT_FALSE(b->jumped);
  // d = 2.1 * 0.125 = 0.2625: the speed is startSpeed * 1.125, nudged 0.2 forward.
  EXPECT_NEAR(b->speed, b->startSpeed * 1.125f, 1e-4f);
  EXPECT_NEAR(RunFixture::At(b).x, 0.2f, 0.01f);
}

TEST(CharacterMoverRulesTest, APlatformKillsOnlyWhenHitOnItsSide) {
  // The bound lies at 0.5 and belongs to the harmless side: 0.5 lands, 0.49 kills. Upside down,
  // -0.5 is harmless too, while -0.3 kills.
  struct Case {
    float normalY;
    bool dies;
  } cases[] = {{1, false}, {0.5f, false}, {-0.5f, false}, {-1, false}, {0.49f, true}, {0, true}, {-0.3f, true}};
  for (const Case& c : cases) {
    StandingBlob fresh;
    CharacterMover* b = fresh.blob;
    engine::GameObject* platform = fresh.run.Block(4, 0, 2.1f, 0.5f, CharacterMover::kPlatformTag);
    engine::Collision2D contact;
    contact.collider = platform->GetComponent<engine::BoxCollider2D>();
    contact.contacts = {{RunFixture::At(b), {0, c.normalY}, 0}};
    // Cleared first, otherwise the check below could pass on the ground the blob was already
    // standing on.
    b->isGrounded = false;
    engine::BehaviourCalls::OnCollisionEnter2D(*b, contact);
    EXPECT_EQ(b->isDead(), c.dies) << c.normalY;
    EXPECT_TRUE(b->isGrounded) << "even a side hit counts as touching down";
  }
}

TEST_F(CharacterMoverTest, GravityStaysUpUntilTheLastJellyIsLeft) {
  engine::GameObject* jelly = engine::GameObject::Create("Jelly");
  jelly->SetTag(CharacterMover::kGravityJellyTag);
  // Two colliders under one tag give the count 1, 2, back to 1 and then 0, and gravity turns only
  // at the first entry and the last exit. A plain on/off flag would let the blob fall at the first
  // exit.
  auto* first = jelly->AddComponent<engine::BoxCollider2D>();
  auto* second = jelly->AddComponent<engine::BoxCollider2D>();
  const float normalJump = blob->minJump;
  std::vector<std::string> seen;
  auto note = [&] { seen.push_back(blob->gravityInversed ? "up" : "down"); };
  engine::BehaviourCalls::OnTriggerEnter2D(*blob, *first);
  note();
  engine::BehaviourCalls::OnTriggerEnter2D(*blob, *second);
  note();
  engine::BehaviourCalls::OnTriggerExit2D(*blob, *first);
  note();
  EXPECT_EQ(blob->minJump, -normalJump);
  EXPECT_LT(blob->rigidbody()->gravityScale(), 0);
  engine::BehaviourCalls::OnTriggerExit2D(*blob, *second);
  note();
  EXPECT_EQ(seen, (std::vector<std::string>{"up", "up", "up", "down"}));
  EXPECT_EQ(blob->minJump, normalJump);
  EXPECT_EQ(blob->gravityEnterCount, 0);
}

TEST_F(CharacterMoverTest, ADeathInsideAJellyStopsItsLoop) {
  game::AudioConfigDatabase::RegisterTemplate();
  game::SoundManager::RegisterTemplate();
  engine::Resources::Instantiate("AudioConfigDatabase");
  auto* sounds = engine::Resources::Instantiate("SoundManager")->GetComponent<game::SoundManager>();
  engine::GameObject* jelly = engine::GameObject::Create("Jelly");
  jelly->SetTag(CharacterMover::kGravityJellyTag);
  auto* inside = jelly->AddComponent<engine::BoxCollider2D>();
  engine::BehaviourCalls::OnTriggerEnter2D(*blob, *inside);
  ASSERT_NE(sounds->GetAudiosource(CharacterMover::kJellyLoopId), nullptr) << "the jelly's loop plays";
  // No trigger exit is sent here, so the death itself has to end the loop.
  blob->Die(true, true, true);
  EXPECT_EQ(sounds->GetAudiosource(CharacterMover::kJellyLoopId), nullptr);
}

TEST_F(CharacterMoverTest, TheJetpackLiftsOnlyOnANewPressAndGivesTheGravityBackWithItsSign) {
  RunFixture::Press();
  run.Steps(1);  // a jump
  blob->JetPackPickedUp(true);
  EXPECT_FLOAT_EQ(blob->rigidbody()->gravityScale(), blob->jetPackGravityScale);
  // The button is still down from the jump. Thrust needs a new press, so the blob just slows down;
  // letting go for a step further on makes the next press count as new.
  run.Steps(5);
  EXPECT_FALSE(blob->usingJetpack) << "held from before the pickup";
  EXPECT_LT(blob->rigidbody()->velocity().y, blob->minJump);
  RunFixture::Release();
  run.Steps(1);
  RunFixture::Press();
  run.Steps(3);
  EXPECT_TRUE(blob->usingJetpack);
  EXPECT_NEAR(blob->rigidbody()->velocity().y, blob->jetPackForce, 0.01f);
  RunFixture::Release();
  run.Steps(3);
  EXPECT_FALSE(blob->usingJetpack);
  EXPECT_NEAR(blob->rigidbody()->velocity().y, blob->jetPackForce, 0.05f) << "the tiny gravity keeps the speed";

  // Gravity turns while the jetpack's scale is in force. Putting back a value saved at the pickup
  // would give the plain default; the sign has to follow the direction gravity has now.
  blob->InverseGravity(true);
  blob->JetPackPickedUp(false);
  EXPECT_FLOAT_EQ(blob->rigidbody()->gravityScale(), -blob->defaultGravityScale);
}

TEST_F(CharacterMoverTest, AMirroredBlobRunsLeft) {
  blob->InverseRunningDirection();
  run.Steps(2);
  EXPECT_EQ(blob->runningDirection, -1);
  EXPECT_FLOAT_EQ(blob->rigidbody()->velocity().x, -blob->startSpeed);
  EXPECT_LT(blob->body->transform().localScale().x, 0);
}

TEST_F(CharacterMoverTest, ABlobInTheFinishTubeStaysAliveThoughItStandsStill) {
  blob->SimulateSuck({3, 2, 0}, {3, 8, 0});
  run.Steps(100);
  EXPECT_FALSE(blob->isDead()) << "standing still in the tube is no stuck death";
  EXPECT_EQ(run.handler->ActualCharacter(), blob);
  EXPECT_FALSE(blob->rigidbody()->simulated());
  EXPECT_EQ(blob->bodyScaleObject->transform().localScale(), engine::Vec3(0));
  EXPECT_EQ(run.events->back(), "try") << "the tube itself ends nothing";
}

TEST_F(CharacterMoverTest, TheDevelopmentAidsExistInDebugBuildsOnly) {
  engine::GameObject::Create("Profile")->AddComponent<game::Profile>()->GetPlayerData().godMode = true;
  run.handler->RestartCharacter();
  blob->Die(true, true, true);
  // A Handle, unlike a raw pointer, turns null once the blob is destroyed, which the checks after
  // the kill key rely on.
  engine::Handle<CharacterMover> next = run.StartRun();
  run.Steps(30);
  // The outcome is compared with kDevelopmentCheats, so the test holds in either build: with the
  // constant false there is no free helmet, and the K key leaves the blob alive.
  EXPECT_EQ(next->wearingHelmet, game::kDevelopmentCheats) << "the free helmet of godMode";
  run.t.PressKey(engine::KeyCode::K);
  ASSERT_TRUE(next) << "the kill key spares a helmet";
  next->wearingHelmet = false;
  run.Steps(30);
  run.t.PressKey(engine::KeyCode::K);
  EXPECT_EQ(next == nullptr, game::kDevelopmentCheats) << "the kill key";
}

}  // namespace
