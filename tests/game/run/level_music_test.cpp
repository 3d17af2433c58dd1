/*
 * Checks which background loop a level plays and when the choice is made. The index rule is tested
 * alone as a table of numbers, and the loops are checked to load from the audio configuration. The
 * scene tests then join the game state, level record, sound manager and audio peer: a test edits
 * the level record, calls StartGame and reads the clip's name from the background music source.
 * The record has to be edited before StartGame, because the choice is made during that call.
 */
#include <gtest/gtest.h>

#include "engine/assets/resources.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "game/foundation/audio_config_database.h"
#include "game/foundation/audio_peer.h"
#include "game/foundation/messenger.h"
#include "game/foundation/sound_manager.h"
#include "game/level/game_state_controller.h"
#include "game/level/level_manager.h"
#include "game/run/set_background_music.h"
#include "support/test_engine.h"

namespace {

using game::SetBackgroundMusic;
using game::SoundManager;

// `count` is the number of loops to choose from and `index` the expected result, where -1 means
// that there is nothing to play.
struct MusicCase {
  int levelNumber;
  int music;
  int count;
  int index;
};

class MusicIndexTest : public testing::TestWithParam<MusicCase> {};

TEST_P(MusicIndexTest, BuiltInLevelsTakeTheLoopsInTurnOwnLevelsTheirChoice) {
  const MusicCase c = GetParam();
  EXPECT_EQ(SetBackgroundMusic::MusicIndex(c.levelNumber, c.music, c.count), c.index);
}

// A positive level number wraps round the count, so 9 with 8 loops gives 1, and its own music
// value is ignored, as with {1, 6, 8, 1}. A level numbered -1 uses its music value, held to the
// last loop: 12 gives 7, where wrapping would give 4.
INSTANTIATE_TEST_SUITE_P(Levels, MusicIndexTest,
                         testing::Values(MusicCase{3, 0, 8, 3}, MusicCase{8, 0, 8, 0}, MusicCase{9, 0, 8, 1},
                                         MusicCase{1, 6, 8, 1}, MusicCase{-1, 5, 8, 5}, MusicCase{-1, 12, 8, 7},
                                         MusicCase{0, -3, 8, 0}, MusicCase{4, 0, 0, -1}, MusicCase{-1, 2, 0, -1}));

TEST(LevelMusicTest, TheEightLoopsAreThere) {
  testing_support::TestEngine t;
  game::AudioConfigDatabase::RegisterTemplate();
  engine::Resources::Instantiate("AudioConfigDatabase");
  const auto& loops = game::AudioConfigDatabase::Instance()->bgMusics;
  ASSERT_EQ(loops.size(), 8u);
  for (const auto& loop : loops) EXPECT_NE(loop.CloneToCustomClip().audioClip(), nullptr) << loop.audioClipPath;
}

// The level scene as far as its music goes: the run's events, the level's
// record and the sound manager with its configuration.
struct LevelMusicScene : testing::Test {
  // Declared first, so it is set up before the scene's objects are made and torn down after the
  // other members.
  testing_support::TestEngine t;
  SoundManager* sounds = nullptr;
  game::GameStateController* state = nullptr;
  game::LevelManager* level = nullptr;
  game::AudioPeer* peer = nullptr;

  explicit LevelMusicScene(int levelNumber = 3) {
    game::Messenger::RegisterTemplate();
    game::AudioConfigDatabase::RegisterTemplate();
    SoundManager::RegisterTemplate();
    engine::Resources::Instantiate("AudioConfigDatabase");
    sounds = engine::Resources::Instantiate("SoundManager")->GetComponent<SoundManager>();
    state = engine::GameObject::Create("GameStateController")->AddComponent<game::GameStateController>();
    // Sent before the LevelManager is added, so the level's data is already waiting when that
    // component comes up.
    game::Messenger::Instance()->SendDefaultMessage(
        "Level", {{"ActualLevel", "Music test"}, {"LevelNumber", levelNumber}, {"WorldIndex", 0}, {"EditorMode", false}});
    level = engine::GameObject::Create("LevelManager")->AddComponent<game::LevelManager>();
    engine::GameObject* music = engine::GameObject::Create("Music");
    peer = music->AddComponent<game::AudioPeer>();
    music->AddComponent<SetBackgroundMusic>();
    t.Step();
  }
  // Gives the name of the clip on the source, and an empty string both when there is no source and
  // when it has no clip. It does not tell whether the source is sounding.
  std::string Playing() const {
    const engine::AudioSource* source = sounds->GetAudiosource(SoundManager::BG_MUSIC);
    return source && source->clip() ? source->clip()->name() : "";
  }
};

TEST_F(LevelMusicScene, TheFirstStartPlaysTheLevelsLoopAndRestartsKeepIt) {
  level->ActualLevel().levelNumber = 3;
  EXPECT_EQ(Playing(), "");
  state->StartGame();
  EXPECT_EQ(Playing(), "Level4");
  EXPECT_EQ(peer->audioSource(), sounds->GetAudiosource(SoundManager::BG_MUSIC));
  // Choosing again would give index 5, the loop named Level6, so an unchanged Level4 shows that
  // the restart made no new choice.
  level->ActualLevel().levelNumber = 5;
  state->StartGame();
  EXPECT_EQ(Playing(), "Level4");
}

TEST_F(LevelMusicScene, AnOwnLevelPlaysItsChosenLoopOnTheSourceThatAlreadyPlays) {
  // Menu music already holds the background source and the peer already listens to it. The start
  // must change the clip on that same source, which the pointer comparisons below confirm.
  sounds->LoopUntilStopped(game::AudioConfigDatabase::Instance()->menuMusic.CloneToCustomClip(), SoundManager::BG_MUSIC);
  peer->SetAudioSource(sounds->GetAudiosource(SoundManager::BG_MUSIC));
  engine::AudioSource* before = sounds->GetAudiosource(SoundManager::BG_MUSIC);
  level->ActualLevel().levelNumber = -1;
  level->ActualLevel().music = 7;
  state->StartGame();
  EXPECT_EQ(Playing(), "Level8");
  EXPECT_EQ(sounds->GetAudiosource(SoundManager::BG_MUSIC), before);
  EXPECT_EQ(peer->audioSource(), before);
}

TEST_F(LevelMusicScene, WithoutLoopsTheLevelPlaysSilent) {
  // Emptied before the start, so the choice finds a count of 0 and gets -1: no clip is set and a
  // message is logged.
  game::AudioConfigDatabase::Instance()->bgMusics.clear();
  state->StartGame();
  EXPECT_EQ(Playing(), "");
  EXPECT_TRUE(t.LogContains("no music loops"));
}

}  // namespace
