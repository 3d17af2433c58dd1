/*
 * Checks how a blob's energy is spent and how it comes back with time. The refill tests set a
 * blob's figures, move the clock or the due time, and drive Update either directly or by stepping
 * the engine with a loaded profile. The schedule lives in nextEnergyTime: leaving full energy sets
 * it, and a refilled point moves it on by one period.
 */
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "player_fixture.h"

using game::BlobStruct;
using game::TimeManager;
using game::TutorailStates;

namespace {

constexpr TimeManager::Ticks kMinute = TimeManager::TicksPerMinute;

struct BlobEnergyTest : player_testing::PlayerFixture {
  // Writes the fields directly, so no timer is started; nextEnergyTime stays at its initial value
  // until DecreaseEnergy or the test sets it.
  BlobStruct Blob(int energy, int maxEnergy, bool trial = false) {
    BlobStruct b(0);
    b.blobRecipe.Energy = maxEnergy;
    b.energy = energy;
    b.trialBlob = trial;
    return b;
  }
};

TEST_F(BlobEnergyTest, LeavingFullEnergyStartsTheTimerOnce) {
  BlobStruct b = Blob(5, 5);
  EXPECT_TRUE(b.DecreaseEnergy(1));
  EXPECT_EQ(b.Energy(), 4);
  EXPECT_EQ(b.nextEnergyTime, TimeManager::Now() + 10 * kMinute);
  t.StepSeconds(60);
  // Spending again while the timer runs must not restart it: one of the ten minutes has passed, so
  // nine remain.
  const auto due = b.nextEnergyTime;
  EXPECT_TRUE(b.DecreaseEnergy(1));
  EXPECT_EQ(b.Energy(), 3);
  EXPECT_EQ(b.nextEnergyTime, due);
  EXPECT_EQ(b.NextEnergyRemainingTime(), 9 * kMinute);
  EXPECT_EQ(b.energyDef(), 2);
  BlobStruct empty = Blob(0, 5);
  EXPECT_FALSE(empty.DecreaseEnergy(1));
  EXPECT_EQ(empty.Energy(), 0);
}

TEST_F(BlobEnergyTest, RefillGivesOnePointPerFrameUntilTheDueTimeIsAhead) {
  BlobStruct b = Blob(1, 5);
  // Each Update adds one point and ten minutes: -25 becomes -15, -5, then 5, which lies ahead and
  // ends the refill at 4.
  b.nextEnergyTime = TimeManager::Now() - 25 * kMinute;
  std::vector<int> energy;
  std::vector<TimeManager::Ticks> dueInMinutes;
  for (int frame = 0; frame < 5; ++frame) {
    b.Update(TutorailStates::end);
    energy.push_back(b.Energy());
    dueInMinutes.push_back((b.nextEnergyTime - TimeManager::Now()) / kMinute);
  }
  EXPECT_THAT(energy, testing::ElementsAre(2, 3, 4, 4, 4));
  EXPECT_THAT(dueInMinutes, testing::ElementsAre(-15, -5, 5, 5, 5));
}

TEST_F(BlobEnergyTest, RefillFollowsTheGameClockAndStopsAtTheMaximum) {
  config->nextEnergyTime = 2;
  BlobStruct b = Blob(5, 5);
  ASSERT_TRUE(b.DecreaseEnergy(3));
  std::vector<int> energy;
  // With a two-minute period the three spent points return at minutes 2, 4 and 6, and then the
  // maximum holds.
  for (int minute = 1; minute <= 8; ++minute) {
    t.StepSeconds(60, 1.0);
    b.Update(TutorailStates::end);
    energy.push_back(b.Energy());
  }
  EXPECT_THAT(energy, testing::ElementsAre(2, 3, 3, 4, 4, 5, 5, 5));
}

TEST_F(BlobEnergyTest, TrialBlobsAndTheTutorialNeverRefill) {
  BlobStruct trial = Blob(0, 5, true);
  EXPECT_EQ(trial.MaxEnergy(), 1);
  trial.Update(TutorailStates::end);
  EXPECT_EQ(trial.Energy(), 0);
  trial.SetToMaxEnergy();
  EXPECT_EQ(trial.Energy(), 1);
  EXPECT_TRUE(trial.IsEnergyFull());

  BlobStruct b = Blob(1, 5);  // due time never set: tick 0
  for (auto state : {TutorailStates::inGameStep1, TutorailStates::laborCreator}) {
    b.Update(state);
    EXPECT_EQ(b.Energy(), 1);
  }
  // Tick 0 is long past, so four frames fill 1 to 5 and the other two must add nothing.
  for (int frame = 0; frame < 6; ++frame) b.Update(TutorailStates::end);
  EXPECT_EQ(b.Energy(), 5);
}

TEST_F(BlobEnergyTest, TheProfileRefillsEveryOwnedBlobEachFrame) {
  ASSERT_TRUE(profile->Load());
  profile->tutorialState = TutorailStates::end;
  auto& blob = data().OwnBlobs[0];
  ASSERT_TRUE(blob.DecreaseEnergy(2));
  const int before = blob.Energy();
  t.StepSeconds(10 * 60 + 1, 1.0);
  EXPECT_EQ(data().OwnBlobs[0].Energy(), before + 1);
}

TEST_F(BlobEnergyTest, AGlassWithoutStoredRecipeLoadsEmpty) {
  BlobStruct b(2);
  b.Load();
  EXPECT_EQ(b.recipeId, -1);
  EXPECT_EQ(b.Energy(), 0);
  EXPECT_EQ(b.state, game::HolderState::Empty);
  EXPECT_EQ(b.nextFeedResources, -1);
}

}  // namespace
