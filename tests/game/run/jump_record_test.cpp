#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/run/jump_record.h"
#include "game/run/run_fixture.h"

using game::CharacterMover;
using game::JumpRecord;
using run_testing::RunFixture;

namespace {

TEST(JumpRecordTest, ItsTextReadsBackExactlyAndRefusesWhatNoRunMakes) {
  for (const char* text : {"", "12-13 40-95 120-", "0-1", "3-7 7-8"}) {
    std::optional<JumpRecord> record = JumpRecord::Parse(text);
    ASSERT_TRUE(record) << text;
    EXPECT_EQ(record->ToText(), text);
  }
  for (const char* text : {"5", "5-3", "5-5", "1-4 3-6", "3- 4-5", "-1-2", "a-b", "2-x", "1--2"}) {
    EXPECT_FALSE(JumpRecord::Parse(text)) << text;
  }
  std::optional<JumpRecord> record = JumpRecord::Parse("12-14 40-");
  ASSERT_TRUE(record);
  std::vector<bool> held;
  for (int step : {11, 12, 13, 14, 39, 40, 900}) held.push_back(record->IsHeldAt(step));
  EXPECT_EQ(held, (std::vector<bool>{false, true, true, false, false, true, true}));
}

// A short course: a platform of one cell's height to tap onto, then a
// wall of two cells to hold over.
void BuildCourse(RunFixture& run) {
  run.Floor();
  run.Block(12, 0, 6.3f, 2.1f, CharacterMover::kPlatformTag);
  run.Block(30, 0, 2.1f, 4.2f);
}

struct Outcome {
  std::string record;
  float x = 0, y = 0;
  std::vector<std::string> events;
  bool operator==(const Outcome&) const = default;
};

// Plays `steps` steps in frames of `frameSeconds`, holding the control
// wherever `held` says for the blob as it stands before each frame, and
// tells how the run went.
template <class Held>
Outcome Play(int steps, Held held, double frameSeconds = RunFixture::kStep) {
  RunFixture run;
  BuildCourse(run);
  CharacterMover* blob = run.StartRun();
  bool down = false;
  Outcome out;
  for (int i = 0; i < steps && run.handler->ActualCharacter(); ++i) {
    const bool want = held(*blob);
    if (want != down) want ? RunFixture::Press() : RunFixture::Release();
    down = want;
    run.StepsAtFrameRate(1, frameSeconds);
    if (run.handler->ActualCharacter()) {
      out.x = RunFixture::At(blob).x;
      out.y = RunFixture::At(blob).y;
      out.record = blob->inputRecord().ToText();
    }
  }
  out.events = *run.events;
  return out;
}

TEST(JumpRecordTest, ARunReplayedFromItsRecordEndsTheSameWay) {
  // Played as a player would, by where the blob is: a tap onto the
  // platform, a hold over the wall.
  const Outcome played = Play(300, [](const CharacterMover& blob) {
    const float x = RunFixture::At(&blob).x;
    return (x > 7.8f && x < 8.0f) || (x > 25.4f && x < 28);
  });
  ASSERT_FALSE(played.record.empty());
  const std::optional<JumpRecord> record = JumpRecord::Parse(played.record);
  ASSERT_TRUE(record);
  const Outcome replayed = Play(300, [&](const CharacterMover& blob) { return record->IsHeldAt(blob.fixedSteps()); });
  EXPECT_EQ(replayed.record, played.record);
  EXPECT_EQ(replayed.x, played.x);
  EXPECT_EQ(replayed.y, played.y);
  EXPECT_EQ(replayed.events, played.events);
  EXPECT_GT(played.x, 34) << "the course was passed, not died on: " << played.record;

  // At 60 frames a second some frames have no step; the presses land on the
  // same steps and the run is the same.
  const Outcome at60 = Play(300, [&](const CharacterMover& blob) { return record->IsHeldAt(blob.fixedSteps()); },
                            1.0 / 60);
  EXPECT_EQ(at60.record, played.record);
  EXPECT_EQ(at60.x, played.x);
  EXPECT_EQ(at60.y, played.y);
  EXPECT_EQ(at60.events, played.events);
}

}  // namespace
