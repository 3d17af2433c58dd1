/*
 * Exercises the sound components by calling their event methods directly, or by stepping a test
 * engine, and then reads the effect back from the sound manager, the listener volume or the
 * analyser. With the shared fixture, a record goes from a component through the manager to an
 * audio source, so the size of Held() tells whether a call played something. Those tests step no
 * frames, so a source that was started stays held until it is stopped by its id. The menu and
 * toggle tests build their own engine, because there the order of creation and the first frame
 * matter.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/assets/resources.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/behaviour.h"
#include "engine/physics/box_collider2d.h"
#include "game/foundation/audio_peer.h"
#include "game/foundation/menu_music_manager.h"
#include "game/foundation/mute_music.h"
#include "game/foundation/sound_player.h"
#include "game/foundation/start_or_stop_audio_loop.h"
#include "sound_fixture.h"

using engine::AudioListener;
using engine::AudioSource;
using game::SoundManager;
using game::SoundTypes;
using game::StartOrStopAudioLoop;
using sound_testing::Blip;
using sound_testing::Record;
using testing::IsEmpty;

namespace {

struct SoundComponentsTest : sound_testing::SoundFixture {
  // The base fixture is built before this member, so the engine already runs when the object is
  // created.
  engine::Collider2D* blob = engine::GameObject::Create("Blob")->AddComponent<engine::BoxCollider2D>();

  // The clip and the function are written after the component is added, so a zone has to read them
  // when the trigger fires.
  StartOrStopAudioLoop* Zone(const char* name, const game::CustomClip& record, StartOrStopAudioLoop::LoopFunction f) {
    auto* zone = engine::GameObject::Create(name)->AddComponent<StartOrStopAudioLoop>();
    zone->loopClip = record;
    zone->loopFunction = f;
    return zone;
  }
};

TEST_F(SoundComponentsTest, ZonesStartAndStopTheLoopNamedAfterTheirClip) {
  // The clip's name doubles as the loop's id: the start zone registers it, and the stop zone and
  // GetAudiosource find it again.
  const game::CustomClip hum = Record(Blip("windHum", 0.05));
  auto* start = Zone("start", hum, StartOrStopAudioLoop::LoopFunction::Start);
  auto* stop = Zone("stop", hum, StartOrStopAudioLoop::LoopFunction::Stop);

  engine::BehaviourCalls::OnTriggerEnter2D(*start, *blob);
  engine::BehaviourCalls::OnTriggerEnter2D(*start, *blob);  // a second collider of the blob
  AudioSource* loop = sounds->GetAudiosource("windHum");
  ASSERT_NE(loop, nullptr);
  EXPECT_TRUE(loop->isPlaying());
  // The second entry must find the id already playing; a second source under the same id would
  // make this 2.
  EXPECT_EQ(Held().size(), 1u);

  engine::BehaviourCalls::OnTriggerEnter2D(*stop, *blob);
  // The start and stop zones share nothing but the clip name, so this shows that the name alone
  // links them.
  EXPECT_EQ(sounds->GetAudiosource("windHum"), nullptr);
  EXPECT_FALSE(loop->isPlaying());

  // A record without a clip names no loop.
  auto* empty = Zone("empty", game::CustomClip{}, StartOrStopAudioLoop::LoopFunction::Start);
  // The hum was released above, so an empty list here means that this zone took no source.
  engine::BehaviourCalls::OnTriggerEnter2D(*empty, *blob);
  EXPECT_THAT(Held(), IsEmpty());
}

// One row: the listener volume before the call, the toggle value passed in, and the volume
// expected afterwards.
struct MuteCase {
  float volume;
  bool toggleOn;
  float after;
};

class MuteMusicTest : public testing::TestWithParam<MuteCase> {
 protected:
  testing_support::TestEngine t;
};

TEST_P(MuteMusicTest, TheToggleFlipsTheListenerOnlyWhenTheyDisagree) {
  const MuteCase c = GetParam();
  AudioListener::SetVolume(c.volume);
  auto* mute = engine::GameObject::Create("mute")->AddComponent<game::MuteMusic>();
  // Only a volume of exactly 0 counts as muted, so the 0.25 row starts out unmuted.
  EXPECT_EQ(game::MuteMusic::IsMuted(), c.volume == 0);
  mute->Mute(c.toggleOn);
  EXPECT_FLOAT_EQ(AudioListener::volume(), c.after);
}

// A flip sets the volume to one minus itself, not to a fixed 0 or 1. In the last row 0.25 is not
// muted but the toggle asks for mute, so they disagree and the result is 1 - 0.25 = 0.75. The rows
// {1, false} and {0, true} already agree and keep their volume.
INSTANTIATE_TEST_SUITE_P(States, MuteMusicTest,
                         testing::Values(MuteCase{1, true, 0}, MuteCase{0, false, 1}, MuteCase{1, false, 1},
                                         MuteCase{0, true, 0}, MuteCase{0.25f, true, 0.75f}));

TEST_F(SoundComponentsTest, SoundPlayerPlaysItsRecordOnlyWhenItShould) {
  config->gainedStarSound = Record(Blip("star"));
  auto* player = engine::GameObject::Create("button")->AddComponent<game::SoundPlayer>();
  // Reads the names in holder order; each held source must have a clip, since the pointer is
  // followed unchecked.
  auto playedClips = [&] {
    std::vector<std::string> names;
    for (AudioSource* s : Held()) names.push_back(s->clip()->name());
    return names;
  };

  player->Play();  // `none`
  player->soundTypes = SoundTypes::gainedStarSound;
  player->OnButtonPressed(false);
  // A number cast to the enum must be ignored like `none`, without taking a source.
  player->PlayEnum(static_cast<SoundTypes>(99));
  EXPECT_THAT(Held(), IsEmpty());

  player->Play();
  player->OnButtonPressed(true);
  // No frame passes between the two calls, so both sources are still held and the same record
  // shows up twice.
  EXPECT_THAT(playedClips(), testing::ElementsAre("star", "star"));

  player->selected = false;
  player->PlayEnum(SoundTypes::gainedStarSound);
  // With `selected` off, neither PlayEnum nor a press adds a source, so the count stays at the 2
  // from above.
  player->OnButtonPressed(true);
  EXPECT_EQ(Held().size(), 2u);
  player->Play();  // Play does not ask `selected`
  EXPECT_EQ(Held().size(), 3u);
}

// Both templates are registered before they are instantiated by name. The fixture's configuration
// holds no records, so this test takes the template's, which supplies the menu and level music.
// The single step lets the menu component start the loop and the analyser pick up its source.
TEST(MenuMusicTest, MenuStartsTheMenuLoopAndHandsItToTheAnalyser) {
  testing_support::TestEngine t;
  game::AudioConfigDatabase::RegisterTemplate();
  SoundManager::RegisterTemplate();
  engine::Resources::Instantiate("AudioConfigDatabase");
  auto* sounds = engine::Resources::Instantiate("SoundManager")->GetComponent<SoundManager>();
  auto* menu = engine::GameObject::Create("Menu");
  menu->AddComponent<game::MenuMusicManager>();
  auto* peer = menu->AddComponent<game::AudioPeer>();
  t.Step();

  AudioSource* music = sounds->GetAudiosource(SoundManager::BG_MUSIC);
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(music->clip()->name(), "Menu");
  EXPECT_TRUE(music->loop());
  EXPECT_FLOAT_EQ(music->volume(), 0.6f);
  EXPECT_EQ(music->outputAudioMixerGroup(), game::AudioConfigDatabase::Instance()->musicAudioMixerGroup);
  EXPECT_EQ(peer->audioSource(), music);

  // The level's switch keeps the analyser on the music.
  sounds->FadeLoopTo(game::AudioConfigDatabase::Instance()->bgMusics[0].CloneToCustomClip(), SoundManager::BG_MUSIC,
                     1);
  // The switch reuses the source instead of replacing it, so the analyser's pointer and `music`
  // both stay valid and only the clip changes.
  EXPECT_EQ(peer->audioSource(), sounds->GetAudiosource(SoundManager::BG_MUSIC));
  EXPECT_EQ(music->clip()->name(), "Level1");
}

}  // namespace

#include "engine/ui/button.h"
#include "engine/ui/toggle.h"

namespace {

TEST_F(SoundComponentsTest, APressOnTheButtonPlaysOnlyWhileItIsInteractable) {
  config->gainedStarSound = Record(Blip("star"));
  engine::GameObject* object = engine::GameObject::Create("button");
  auto* button = object->AddComponent<engine::ui::Button>();
  auto* player = object->AddComponent<game::SoundPlayer>();
  player->soundTypes = SoundTypes::gainedStarSound;
  engine::ui::PointerEventData press;
  button->SetInteractable(false);
  // The handler is called directly, past any input routing, so it is the player itself that must
  // look at the button's state.
  player->OnPointerDown(press);
  EXPECT_THAT(Held(), IsEmpty());
  button->SetInteractable(true);
  player->OnPointerDown(press);
  EXPECT_EQ(Held().size(), 1u);
  // Clearing `listener` silences pointer presses even though the button is interactable again, so
  // the count stays at 1.
  player->listener = false;
  player->OnPointerDown(press);
  EXPECT_EQ(Held().size(), 1u);
}

TEST(MuteMusicToggleTest, TheToggleShowsTheMuteAndDrivesIt) {
  testing_support::TestEngine t;
  AudioListener::SetVolume(0);
  engine::GameObject* object = engine::GameObject::Create("mute");
  // The object stays inactive until both components exist, so the mute component comes alive with
  // its toggle beside it and can set it from the listener.
  object->SetActive(false);
  auto* toggle = object->AddComponent<engine::ui::Toggle>();
  object->AddComponent<game::MuteMusic>();
  object->SetActive(true);
  EXPECT_TRUE(toggle->isOn());  // silent: shows muted
  // Each change makes toggle and listener disagree, so each flips the volume: 1 - 0 = 1, then 1 -
  // 1 = 0.
  toggle->SetIsOn(false);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1);
  toggle->SetIsOn(true);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0);
}

}  // namespace
