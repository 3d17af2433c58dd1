/*
 * Checks how the sound manager hands out audio sources and takes them back. A sound takes a source
 * from the idle list, or a new child object if there is none, and sits in the holder while in use.
 * A per-frame scan returns finished one-shots, while loops are registered under an id and stay
 * held until that id is stopped or faded to silence. The tests compare Held() and Idle() as
 * ordered lists of pointers, so they pin down which source is reused as well as how many exist.
 * The rule behind most of them is that one source never serves two sounds at once.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/audio/audio_mixer.h"
#include "engine/core/time.h"
#include "game/foundation/sound_manager.h"
#include "sound_fixture.h"

using engine::AudioSource;
using game::AudioMixerGroupTypes;
using game::SoundManager;
using sound_testing::Blip;
using sound_testing::Record;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Records shared by the tests. They are built after the fixture's members, so the engine exists
// when the clips are created; a fresh set is made for each test.
struct SoundManagerTest : sound_testing::SoundFixture {
  game::CustomClip shortA = Record(Blip("a"));
  game::CustomClip shortB = Record(Blip("b"));
  game::CustomClip loopJet = Record(Blip("jet", 0.05));
};

TEST_F(SoundManagerTest, TwoOneShotsInOneFramePlayOnTwoSourcesThatReturnToThePoolInScanOrder) {
  sounds->CreateOneShot(shortA);
  sounds->CreateOneShot(shortB);
  // Held() builds a new vector on each call, so this copy keeps both pointers after the manager's
  // own list has changed.
  const std::vector<AudioSource*> both = Held();
  ASSERT_EQ(both.size(), 2u);
  AudioSource* a = both[0];
  AudioSource* b = both[1];
  EXPECT_NE(a, b);
  EXPECT_EQ(a->clip()->name(), "a");
  EXPECT_EQ(b->clip()->name(), "b");
  // Every source lives on its own child of the manager, which is why later checks can count
  // children to count sources.
  for (AudioSource* s : both) {
    EXPECT_EQ(s->gameObject().name(), "One Shot Sound");
    EXPECT_EQ(s->gameObject().transform().parent(), &sounds->gameObject().transform());
    EXPECT_TRUE(s->isPlaying());
  }

  // Both end in the same frame; the scan returns the first, and the second,
  // which moves into its place, waits for the next frame.
  ASSERT_TRUE(StepUntil([&] { return Held().size() < 2; }));
  EXPECT_THAT(Held(), ElementsAre(b));
  EXPECT_THAT(Idle(), ElementsAre(a));
  t.Step();
  EXPECT_THAT(Held(), IsEmpty());
  EXPECT_THAT(Idle(), ElementsAre(a, b));

  // The source returned last is handed out first; nothing new is made.
  sounds->CreateOneShot(shortA);
  EXPECT_THAT(Held(), ElementsAre(b));
  EXPECT_THAT(Idle(), ElementsAre(a));
  // Children include held and idle sources alike, so 2 proves that the third sound reused one
  // instead of creating another.
  EXPECT_EQ(sounds->gameObject().transform().children().size(), 2u);
}

TEST_F(SoundManagerTest, OneShotTakesTheRecordsSettingsAndGroup) {
  game::CustomClip record = Record(Blip("click"), 0.8f, AudioMixerGroupTypes::Gui);
  record.randomizePitch = true;
  record.randomizePitchBetween = {1.2f, 1.3f};
  record.NoReverb = false;
  sounds->CreateOneShot(record);
  ASSERT_EQ(Held().size(), 1u);
  AudioSource* s = Held()[0];
  EXPECT_FLOAT_EQ(s->volume(), 0.8f);
  // The pitch is drawn at random, so only the bounds of the range can be checked, not a value.
  EXPECT_GE(s->pitch(), 1.2f);
  EXPECT_LE(s->pitch(), 1.3f);
  EXPECT_FALSE(s->loop());
  // The bypass flag follows NoReverb: false in the record leaves the reverb zones in effect.
  EXPECT_FALSE(s->bypassReverbZones());
  EXPECT_EQ(s->outputAudioMixerGroup(), config->GUIAudioMixerGroup);
}

// The pause panel's own clicks and the music under it go on at time scale 0.
TEST_F(SoundManagerTest, SoundsPlayOnWhileTheGameIsPaused) {
  engine::Time::SetTimeScale(0);
  sounds->CreateOneShot(Record(Blip("click"), 0.8f, AudioMixerGroupTypes::Gui));
  AudioSource* click = Held().at(0);
  t.Step(3);
  // Playback must move on although game time stands still; the click lasts 0.1 s, so after three
  // frames it is under way.
  EXPECT_GT(click->time(), 0.02f);
  // The scan has to run at time scale 0 as well, or finished clicks would pile up in the holder
  // during a pause.
  EXPECT_TRUE(StepUntil([&] { return Held().empty(); }, 30));
}

TEST_F(SoundManagerTest, RecordWithoutAClipPlaysNothingAndTakesNoSource) {
  sounds->CreateOneShot(game::CustomClip{});
  EXPECT_THAT(Held(), IsEmpty());
  // No children means the record was turned down before a source was created, not created and then
  // put back.
  EXPECT_TRUE(sounds->gameObject().transform().children().empty());
}

TEST_F(SoundManagerTest, LoopPlaysUntilItsIdIsStopped) {
  AudioSource* jet = sounds->LoopUntilStopped(loopJet, "JPSound");
  ASSERT_NE(jet, nullptr);
  // The source's object takes the loop's id as its name, where a one-shot gets a fixed one.
  EXPECT_EQ(jet->gameObject().name(), "JPSound");
  EXPECT_TRUE(jet->loop());
  EXPECT_EQ(sounds->GetAudiosource("JPSound"), jet);

  t.StepSeconds(0.5);  // ten times the clip's length
  EXPECT_TRUE(jet->isPlaying());
  EXPECT_THAT(Held(), ElementsAre(jet));

  // Stopping takes effect within the call: playback ends, the loop flag is cleared, the id is
  // forgotten and the source goes to the idle list, with no frame step needed.
  sounds->StopLoopedSound("JPSound");
  EXPECT_FALSE(jet->isPlaying());
  EXPECT_FALSE(jet->loop());
  EXPECT_EQ(sounds->GetAudiosource("JPSound"), nullptr);
  EXPECT_THAT(Held(), IsEmpty());
  EXPECT_THAT(Idle(), ElementsAre(jet));

  // Unknown or already stopped ids change nothing.
  sounds->DestroyLoop("JPSound");
  sounds->StopLoopedSound("nothing");
  // A repeated stop must not add the source to the idle list a second time, since a double entry
  // would later give one source to two sounds.
  EXPECT_THAT(Idle(), ElementsAre(jet));
}

TEST_F(SoundManagerTest, StartingAPlayingIdAgainLeavesOneSourceThatTheIdStops) {
  AudioSource* first = sounds->LoopUntilStopped(loopJet, "gravityJelly");
  t.Step(3);
  const float playedFor = first->time();
  // The same record goes on without a restart; another takes over the source.
  EXPECT_EQ(sounds->LoopUntilStopped(loopJet, "gravityJelly"), first);
  EXPECT_FLOAT_EQ(first->time(), playedFor);
  game::CustomClip other = Record(Blip("other", 0.05), 0.3f);
  // A different record on a live id replaces clip and volume on the same source, so callers that
  // kept the pointer still hold the right one.
  EXPECT_EQ(sounds->LoopUntilStopped(other, "gravityJelly"), first);
  EXPECT_EQ(first->clip()->name(), "other");
  EXPECT_FLOAT_EQ(first->volume(), 0.3f);
  EXPECT_THAT(Held(), ElementsAre(first));

  sounds->StopLoopedSound("gravityJelly");
  t.Step(5);
  // This walks all children rather than Held(), because a source that had lost its id could still
  // be looping outside the manager's lists.
  for (auto* child : sounds->gameObject().transform().children()) {
    EXPECT_FALSE(child->gameObject().GetComponent<AudioSource>()->isPlaying()) << "a loop nothing can stop";
  }
  EXPECT_THAT(Held(), IsEmpty());
}

TEST_F(SoundManagerTest, ASilentLoopKeepsItsSourceUntilStoppedSoNoSourceServesTwoSounds) {
  // A missing music asset: the loop is set up but plays nothing.
  AudioSource* music = sounds->LoopUntilStopped(game::CustomClip{}, SoundManager::BG_MUSIC);
  // Not playing is also how a finished one-shot looks, so the scan must tell the two apart by the
  // registered id.
  EXPECT_FALSE(music->isPlaying());
  t.Step(3);
  EXPECT_THAT(Held(), ElementsAre(music)) << "the scan must not recycle a registered loop";

  sounds->CreateOneShot(shortA);
  // New sounds are appended to the holder, so the last entry is the one just started.
  AudioSource* shot = Held().back();
  EXPECT_NE(shot, music);
  sounds->DestroyLoop(SoundManager::BG_MUSIC);
  // Ending the silent loop must release only its own source and leave the one-shot that started
  // later alone.
  EXPECT_TRUE(shot->isPlaying());
  EXPECT_THAT(Idle(), ElementsAre(music));

  // Two sounds now take two different sources.
  sounds->CreateOneShot(shortA);
  sounds->CreateOneShot(shortB);
  const auto held = Held();
  ASSERT_EQ(held.size(), 3u);
  // The list is the first shot followed by the two new sounds. The idle list held just the former
  // music source, so one of them reuses it and the other needs a new one.
  EXPECT_NE(held[1], held[2]);
  EXPECT_NE(held[0], held[2]);
}

TEST_F(SoundManagerTest, FadeLoopToKeepsTheSourceObjectAndPlaysAtFullVolume) {
  sounds->CreateOneShot(shortA);  // leave a finished source in the pool
  ASSERT_TRUE(StepUntil([&] { return Held().empty(); }));
  game::CustomClip menu = Record(Blip("menu", 0.05), 0.6f, AudioMixerGroupTypes::Music);
  AudioSource* music = sounds->LoopUntilStopped(menu, SoundManager::BG_MUSIC);
  EXPECT_FLOAT_EQ(music->volume(), 0.6f);

  game::CustomClip level = Record(Blip("level", 0.05), 0.6f, AudioMixerGroupTypes::Music);
  sounds->FadeLoopTo(level, SoundManager::BG_MUSIC, 1);
  EXPECT_EQ(sounds->GetAudiosource(SoundManager::BG_MUSIC), music);
  EXPECT_EQ(music->clip()->name(), "level");
  // Both records carry 0.6, so a volume of 1 shows that the switch does not take the record's own
  // volume. No frame is stepped in between, so the change is complete when the call returns.
  EXPECT_FLOAT_EQ(music->volume(), 1.0f);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_TRUE(music->loop());
  EXPECT_EQ(music->outputAudioMixerGroup(), config->musicAudioMixerGroup);
  EXPECT_EQ(Held().size(), 1u);
}

TEST_F(SoundManagerTest, FadeLoopToAnIdThatIsNotPlayingStartsNothing) {
  // FadeLoopTo only swaps the sound of a loop that is already registered; it never starts one.
  sounds->FadeLoopTo(shortA, SoundManager::BG_MUSIC, 1);
  EXPECT_THAT(Held(), IsEmpty());
  EXPECT_EQ(sounds->GetAudiosource(SoundManager::BG_MUSIC), nullptr);
}

TEST_F(SoundManagerTest, FadeToVolumeMovesLinearlyAndAFadeToSilenceFreesTheLoop) {
  AudioSource* laser = sounds->LoopUntilStopped(Record(Blip("laser", 0.05), 1.0f), "LaserSound");
  // Sets the current frame's length to 0.02 s before the fade starts, because the fade's first
  // move already uses it.
  t.Step(1, 0.02);
  std::vector<float> volumes;
  // The first sample is taken before any further step, so the routine must run its first part at
  // once. Each 0.02 s frame takes 0.02 / 0.07 = 2/7 off the volume: 5/7, 3/7, 1/7. The fourth
  // would reach 0.08 s, past the end, and is held at 0 instead of going negative.
  sounds->StartRoutine(sounds->FadeToVolume(laser, 0, 0.07f));
  for (int i = 0; i < 5; ++i) {
    volumes.push_back(laser->volume());
    t.Step(1, 0.02);
  }
  EXPECT_THAT(volumes, testing::Pointwise(testing::FloatNear(1e-4f), {1 - 2 / 7.0f, 1 - 4 / 7.0f, 1 - 6 / 7.0f,
                                                                       0.0f, 0.0f}));
  EXPECT_EQ(sounds->GetAudiosource("LaserSound"), nullptr);
  EXPECT_THAT(Idle(), ElementsAre(laser));

  // The freed source serves the next sound; the old id no longer reaches it.
  sounds->CreateOneShot(shortA);
  EXPECT_THAT(Held(), ElementsAre(laser));
  sounds->StopLoopedSound("LaserSound");
  // If the fade had left the old id registered, stopping it would have cut off this unrelated
  // one-shot.
  EXPECT_TRUE(laser->isPlaying());
}

TEST_F(SoundManagerTest, ASecondManagerDestroysItselfAndTheFirstStaysTheInstance) {
  auto* second = engine::GameObject::Create("SoundManager (copy)");
  second->AddComponent<SoundManager>();
  t.Step();
  // After one step the copy's whole object is gone, not just its component, and Instance() was
  // never redirected to it.
  EXPECT_EQ(t.Find("SoundManager (copy)"), nullptr);
  EXPECT_EQ(SoundManager::Instance(), sounds);
}

}  // namespace
