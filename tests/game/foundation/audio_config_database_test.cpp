/*
 * Tests the object that maps sound types to clip records, hands out mixer groups and lists the
 * music. Each test starts its own engine and makes one instance from the registered template.
 * Effect records yield their clip through audioClip(), which fills the audio system's cache on
 * first use, while music records carry a path and become a playable record when cloned. The mixer
 * is checked by its settings and also by ear, so to speak: looping tones are played through its
 * groups and their spectrum is measured.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "engine/assets/resources.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "game/foundation/audio_config_database.h"
#include "sound_fixture.h"
#include "support/test_engine.h"

using game::AudioConfigDatabase;
using game::AudioMixerGroupTypes;
using game::SoundTypes;

namespace {

// The clip of every sound type, in the order of the values.
const std::array<const char*, game::kSoundTypeCount> kClipNames = {
    "smallCandyPickUpSound", "normalCandyPickUpSound", "bigCandyPickUpSound", "mapPanelSwapSound",
    "CCPanelSwapSound", "CardSelectionSound", "characterDeathSplashSound", "stargateStartSound",
    "stargateFinishSound", "boostPaySoundEffect", "failedResultsPanelSound", "gainedStarSound",
    "lightSpeedLoopSound", "generalPopUpSound", "positivePopUpSound", "jetPackLoopSound", "laserLoopSound",
    "spinWheelClikcSound", "levelButtonClicked", "levelButtonFailed", "LevelEditorItemSelect", "LevelEditorDraw",
    "characterGroundSplashSound", "tankOpen", "tankAppear", "tankPop", "SpinnerSpin", "SpinnerWin",
    "characterHappy", "characterSad", "characterIdle", "characterAnimJumpUp", "thumbsUp", "thumbsDown", "inJelly",
    "tankAppearVar", "glassPlatform"};

struct AudioConfigTest : testing::Test {
  testing_support::TestEngine t;
  AudioConfigDatabase* config = nullptr;
  void SetUp() override {
    // The template has to be registered before Instantiate can find it by name. The object belongs
    // to the engine, so the pointer is good only as long as the fixture's engine runs.
    AudioConfigDatabase::RegisterTemplate();
    config = engine::Resources::Instantiate("AudioConfigDatabase")->GetComponent<AudioConfigDatabase>();
  }
};

TEST_F(AudioConfigTest, EverySoundTypeHasItsOwnClipDecodedOnFirstUseAndOthersHaveNoRecord) {
  // A reference, so the checks below see the cache grow as clips are fetched.
  auto& decoded = engine::AudioSystem::Current().clipCache();
  EXPECT_TRUE(decoded.empty()) << "no sound is decoded before it is played";
  for (int i = 0; i < game::kSoundTypeCount; ++i) {
    const game::CustomClip* record = config->GetSound(static_cast<SoundTypes>(i));
    ASSERT_NE(record, nullptr) << i;
    // The record carries no clip of its own, so the next call really has to fetch one.
    EXPECT_EQ(record->AudioClipNew, nullptr) << kClipNames[i];
    const engine::AudioClipRef clip = record->audioClip();
    ASSERT_NE(clip, nullptr) << kClipNames[i];
    EXPECT_EQ(clip->name(), kClipNames[i]);
    EXPECT_EQ(record->audioClip(), clip) << "decoded once";
  }
  // Equal counts mean that no two types share a clip and that asking twice added nothing.
  EXPECT_EQ(decoded.size(), static_cast<std::size_t>(game::kSoundTypeCount));
  // Comparing addresses shows that GetSound returns the database's own record and not a copy, so a
  // change made through the field is seen by users of the type.
  EXPECT_EQ(config->GetSound(SoundTypes::spinWheelClikcSound), &config->spinWheelClikcSound);
  EXPECT_EQ(config->GetSound(SoundTypes::SpinnerSpin), &config->spinnerSpin);
  // This record is not among the clips listed by type, and fetching it adds to the cache, so it
  // must come after the count above.
  ASSERT_NE(config->characterJumpUPSound.audioClip(), nullptr);
  EXPECT_EQ(config->characterJumpUPSound.audioClip()->name(), "characterJumpUPSound");
  // Valid values run from 0 to 36, which makes 37 the first one past the end.
  for (int outside : {-1, 37, 1000}) EXPECT_EQ(config->GetSound(static_cast<SoundTypes>(outside)), nullptr) << outside;
}

TEST_F(AudioConfigTest, SoundsPlayInTheirGroupsAndRepeatedOnesVary) {
  struct Case {
    SoundTypes type;
    AudioMixerGroupTypes group;
    bool pitchVaries;
  };
  const Case cases[] = {
      {SoundTypes::smallCandyPickUpSound, AudioMixerGroupTypes::Ambient, true},
      {SoundTypes::characterGroundSplashSound, AudioMixerGroupTypes::Character, true},
      {SoundTypes::characterDeathSplashSound, AudioMixerGroupTypes::Character, true},
      {SoundTypes::gainedStarSound, AudioMixerGroupTypes::Gui, false},
      {SoundTypes::levelButtonClicked, AudioMixerGroupTypes::Gui, false},
      {SoundTypes::glassPlatform, AudioMixerGroupTypes::Trap, true},
  };
  for (const Case& c : cases) {
    const game::CustomClip& record = *config->GetSound(c.type);
    EXPECT_EQ(record.audioMixerGroupType, c.group) << record.name;
    EXPECT_EQ(record.randomizePitch, c.pitchVaries) << record.name;
    if (c.pitchVaries) {
      // A pitch of 1 is the unchanged sound, so the range has to reach below and above it.
      EXPECT_LT(record.randomizePitchBetween.x, 1.0f);
      EXPECT_GT(record.randomizePitchBetween.y, 1.0f);
    }
  }
  EXPECT_EQ(config->characterJumpUPSound.audioMixerGroupType, AudioMixerGroupTypes::Character);
}

TEST_F(AudioConfigTest, EveryEffectIsLouderThanTheMusic) {
  float musicDb = 0;
  ASSERT_TRUE(config->audioMixer->GetFloat("MusicVolume", musicDb));
  // Decibels become a factor before they are multiplied: -20 dB, for example, is a gain of 0.1.
  // The product is the level of the music after its group's volume.
  const float music = game::CustomClipMemoryFriendly::kMusicVolume * engine::DecibelsToGain(musicDb);
  for (int i = 0; i < game::kSoundTypeCount; ++i) {
    const game::CustomClip& record = *config->GetSound(static_cast<SoundTypes>(i));
    // With a random volume the lower end of the range counts, since a single quiet draw could
    // otherwise sink below the music. The effect's own group volume is not included in the
    // comparison.
    const float quietest = record.randomizeVolume ? record.randomizeVolumeBetween.x : record.volume;
    EXPECT_GT(quietest, music) << record.name;
  }
}

TEST_F(AudioConfigTest, MusicListNamesTheLevelMenuAndAmbientLoops) {
  std::vector<std::string> names;
  for (const auto& music : config->bgMusics) {
    names.push_back(music.name);
    EXPECT_EQ(music.audioClipPath, music.name);
    // Looks the file up without decoding it, so a misspelt path is found cheaply.
    EXPECT_TRUE(engine::Resources::Locate("music/" + music.audioClipPath + ".ogg")) << music.name;
  }
  // Both the order and the number of tracks have to match.
  EXPECT_THAT(names, testing::ElementsAre("Level1", "Level2", "Level3", "Level4", "Level5", "Level6", "Level7",
                                          "Level8"));
  EXPECT_EQ(config->ambientMusic.audioClipPath, "Ambient");

  game::CustomClip menu = config->GetMenuMusic();
  ASSERT_NE(menu.AudioClipNew, nullptr);
  EXPECT_EQ(menu.AudioClipNew->name(), "Menu");
  EXPECT_EQ(menu.name, "Menu");
  EXPECT_FLOAT_EQ(menu.volume, 0.6f) << "music starts at 0.6, whatever the record says";
  EXPECT_EQ(menu.audioMixerGroupType, AudioMixerGroupTypes::Music);

  // A path with no file still gives a record: its clip is null but the other settings are copied,
  // so whoever plays a clone has to expect a null clip.
  game::CustomClipMemoryFriendly missing;
  missing.audioClipPath = "NoSuchTune";
  missing.randomizePitch = true;
  missing.randomizePitchBetween = {0.9f, 1.1f};
  game::CustomClip none = missing.CloneToCustomClip();
  EXPECT_EQ(none.AudioClipNew, nullptr);
  EXPECT_TRUE(none.randomizePitch);
  EXPECT_EQ(none.randomizePitchBetween, missing.randomizePitchBetween);
}

TEST_F(AudioConfigTest, GroupsAreHandedOutByTypeExceptMasterAndSound) {
  EXPECT_EQ(config->GetAudioMixerGroup(AudioMixerGroupTypes::Ambient)->name(), "Ambient");
  EXPECT_EQ(config->GetAudioMixerGroup(AudioMixerGroupTypes::Music)->name(), "Music");
  EXPECT_EQ(config->GetAudioMixerGroup(AudioMixerGroupTypes::Character)->name(), "Character");
  EXPECT_EQ(config->GetAudioMixerGroup(AudioMixerGroupTypes::Trap)->name(), "Trap");
  EXPECT_EQ(config->GetAudioMixerGroup(AudioMixerGroupTypes::Gui)->name(), "Gui");
  EXPECT_EQ(config->GetAudioMixerGroup(static_cast<AudioMixerGroupTypes>(5)), nullptr);
  // The Sound and master groups are read from their fields, as GetAudioMixerGroup does not hand
  // them out.
  EXPECT_EQ(config->soundAudioMixerGroup->name(), "Sound");
  EXPECT_EQ(config->masterAudioMixerGroup, config->audioMixer->master());
}

// "SoundVolume" mutes every effect group under Sound and leaves the music.
TEST_F(AudioConfigTest, ExposedVolumesMuteTheirBranchOfTheMixer) {
  // Each source plays the same 2000 Hz tone, so differences in level come from the groups alone.
  // The clip is one second long and holds whole periods, which lets it loop without a click.
  auto play = [](const std::string& name, std::shared_ptr<engine::AudioMixerGroup> group) {
    auto* source = engine::GameObject::Create(name)->AddComponent<engine::AudioSource>();
    source->SetClip(sound_testing::Sine(2000, sound_testing::kRate));
    source->SetLoop(true);
    source->SetOutputAudioMixerGroup(std::move(group));
    source->Play();
    return source;
  };
  // The tallest of the 512 bins stands for the level; with one steady tone that is its peak.
  auto loudness = [](engine::AudioSource* source) {
    std::vector<float> bins(512);
    source->GetSpectrumData(bins, 0, engine::FFTWindow::Blackman);
    return *std::max_element(bins.begin(), bins.end());
  };
  engine::AudioSource* gui = play("gui", config->GUIAudioMixerGroup);
  engine::AudioSource* trap = play("trap", config->trapAudioMixerGroup);
  engine::AudioSource* music = play("music", config->musicAudioMixerGroup);
  // The spectrum covers a stretch of past sound, so frames must pass after every change before it
  // shows the new level alone.
  t.Step(3);
  const float guiOn = loudness(gui);
  EXPECT_GT(guiOn, 0.05f);
  EXPECT_LT(loudness(music), guiOn) << "the music group sits lower";

  ASSERT_TRUE(config->audioMixer->SetFloat("SoundVolume", -80));
  t.Step(3);
  // By the usual formula -80 dB would leave a gain of 0.0001, but exact silence is required here.
  EXPECT_EQ(loudness(gui), 0.0f);
  EXPECT_EQ(loudness(trap), 0.0f);
  EXPECT_GT(loudness(music), 0.0f);

  ASSERT_TRUE(config->audioMixer->SetFloat("MusicVolume", -80));
  // Clearing gives the volume back to the mixer's own setting, so the tone must return to the
  // level measured at the start. Muting the music in the same step shows that the two volumes are
  // independent.
  ASSERT_TRUE(config->audioMixer->ClearFloat("SoundVolume"));
  t.Step(3);
  EXPECT_EQ(loudness(music), 0.0f);
  EXPECT_FLOAT_EQ(loudness(gui), guiOn);
}

TEST_F(AudioConfigTest, ALaterCopyDestroysItselfWithoutMakingAMixer) {
  auto* copy = engine::Resources::Instantiate("AudioConfigDatabase")->GetComponent<AudioConfigDatabase>();
  // Read before the next frame, while the copy still exists; after the step below the pointer must
  // not be used.
  EXPECT_EQ(copy->audioMixer, nullptr);
  t.Step();
  EXPECT_EQ(AudioConfigDatabase::Instance(), config);
  EXPECT_EQ(engine::FindObjectsOfType<AudioConfigDatabase>(true).size(), 1u);
}

}  // namespace
