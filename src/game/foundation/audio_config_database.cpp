/*
 * Holds the game's sound settings as one table and turns them into the records of an
 * AudioConfigDatabase instance. The registered template factory copies each table row into the
 * member it points at and adds the music records. On awake the instance builds the game's mixer,
 * unless it already has one, and caches its groups by name. Lookups then go by enum value:
 * GetSound uses the same table to find the member, and GetAudioMixerGroup picks a cached group.
 * The table order and the group names are therefore contracts between these functions.
 */
#include "game/foundation/audio_config_database.h"

#include <iterator>
#include <string>

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"

namespace game {
namespace {

using Db = AudioConfigDatabase;

// The music sits under the effects; the player's switches mute the Music
// and Sound groups through the exposed parameters and give them back this.
constexpr float kMusicGroupDecibels = -6;

// One line per record of the game's configuration: the clip under "Sounds/"
// (decoded when first played),
// the group, the volume and, where a repeated sound would grate, the ranges
// it is drawn from (an empty range keeps the fixed value).
struct SoundSetting {
  // A pointer to member lets the same row serve both ways: the template factory writes the record
  // through it, and GetSound reads it back from whichever instance is asked.
  CustomClip Db::*field;
  const char* clip;
  AudioMixerGroupTypes group;
  float volume;
  engine::Vec2 pitchRange{0, 0};
  engine::Vec2 volumeRange{0, 0};
};

// Stands for "do not randomize": MakeRecord compares against it, so a range of exactly 0 to 0
// cannot be used as a real one.
constexpr engine::Vec2 kNoRange{0, 0};
constexpr engine::Vec2 kSlightPitch{0.95f, 1.05f};
constexpr engine::Vec2 kPickUpPitch{0.94f, 1.1f};

using G = AudioMixerGroupTypes;
// The records of the sound types first, in the order of their values.
const SoundSetting kSettings[] = {
    {&Db::smallCandyPickUpSound, "smallCandyPickUpSound", G::Ambient, 0.7f, kPickUpPitch},
    {&Db::normalCandyPickUpSound, "normalCandyPickUpSound", G::Ambient, 0.75f, kPickUpPitch},
    {&Db::bigCandyPickUpSound, "bigCandyPickUpSound", G::Ambient, 0.8f, {0.97f, 1.05f}},
    {&Db::mapPanelSwapSound, "mapPanelSwapSound", G::Gui, 0.7f},
    {&Db::CCPanelSwapSound, "CCPanelSwapSound", G::Gui, 0.7f, kSlightPitch},
    {&Db::CardSelectionSound, "CardSelectionSound", G::Gui, 0.7f},
    {&Db::characterDeathSplashSound, "characterDeathSplashSound", G::Character, 0.9f, {0.92f, 1.05f}},
    {&Db::stargateStartSound, "stargateStartSound", G::Gui, 0.8f},
    {&Db::stargateFinishSound, "stargateFinishSound", G::Gui, 0.85f},
    {&Db::boostPaySoundEffect, "boostPaySoundEffect", G::Gui, 0.8f},
    {&Db::failedResultsPanelSound, "failedResultsPanelSound", G::Gui, 0.8f},
    {&Db::gainedStarSound, "gainedStarSound", G::Gui, 0.85f},
    {&Db::lightSpeedLoopSound, "lightSpeedLoopSound", G::Character, 0.6f},
    {&Db::generalPopUpSound, "generalPopUpSound", G::Gui, 0.7f},
    {&Db::positivePopUpSound, "positivePopUpSound", G::Gui, 0.8f},
    {&Db::jetPackLoopSound, "jetPackLoopSound", G::Character, 0.6f},
    {&Db::laserLoopSound, "laserLoopSound", G::Ambient, 0.6f},
    {&Db::spinWheelClikcSound, "spinWheelClikcSound", G::Gui, 0.6f, {0.97f, 1.03f}},
    {&Db::levelButtonClicked, "levelButtonClicked", G::Gui, 0.75f},
    {&Db::levelButtonFailed, "levelButtonFailed", G::Gui, 0.75f},
    {&Db::LevelEditorItemSelect, "LevelEditorItemSelect", G::Gui, 0.7f},
    {&Db::LevelEditorDraw, "LevelEditorDraw", G::Gui, 0.6f, kSlightPitch},
    {&Db::characterGroundSplashSound, "characterGroundSplashSound", G::Character, 0.65f, {0.9f, 1.1f}, {0.55f, 0.7f}},
    {&Db::tankOpen, "tankOpen", G::Gui, 0.75f},
    {&Db::tankAppear, "tankAppear", G::Gui, 0.75f},
    {&Db::tankPop, "tankPop", G::Gui, 0.8f, kSlightPitch},
    {&Db::spinnerSpin, "SpinnerSpin", G::Gui, 0.7f},
    {&Db::spinnerWin, "SpinnerWin", G::Gui, 0.85f},
    {&Db::characterHappy, "characterHappy", G::Character, 0.75f, {0.95f, 1.08f}},
    {&Db::characterSad, "characterSad", G::Character, 0.75f},
    {&Db::characterIdle, "characterIdle", G::Character, 0.6f, kSlightPitch},
    {&Db::characterAnimJumpUp, "characterAnimJumpUp", G::Character, 0.7f},
    {&Db::thumbsUp, "thumbsUp", G::Gui, 0.75f},
    {&Db::thumbsDown, "thumbsDown", G::Gui, 0.75f},
    {&Db::inJelly, "inJelly", G::Character, 0.6f},
    {&Db::tankAppearVar, "tankAppearVar", G::Gui, 0.75f},
    {&Db::glassPlatform, "glassPlatform", G::Trap, 0.8f, kSlightPitch},
    {&Db::characterJumpUPSound, "characterJumpUPSound", G::Character, 0.7f, kSlightPitch},
};

// This checks only the number of rows, not their order. GetSound indexes the table by enum value,
// so a new sound type needs its row at the matching position, with the jump record kept last.
static_assert(std::size(kSettings) == kSoundTypeCount + 1, "one record per sound type, then the jump");

// Randomizing is switched on per property by a range other than kNoRange. The ground splash row
// sets both ranges, so pitch is drawn from 0.9 to 1.1 and volume from 0.55 to 0.7;
// mapPanelSwapSound sets neither and stays at volume 0.7.
CustomClip MakeRecord(const SoundSetting& setting) {
  CustomClip record;
  record.name = setting.clip;
  record.clipPath = std::string("Sounds/") + setting.clip;
  record.audioMixerGroupType = setting.group;
  record.volume = setting.volume;
  record.randomizeVolume = setting.volumeRange != kNoRange;
  record.randomizeVolumeBetween = setting.volumeRange;
  record.randomizePitch = setting.pitchRange != kNoRange;
  record.randomizePitchBetween = setting.pitchRange;
  return record;
}

CustomClipMemoryFriendly Music(std::string name) {
  CustomClipMemoryFriendly music;
  // The path is copied before the name is moved from; in the opposite order it could end up empty.
  // Unlike the sound records, it gets no "Sounds/" prefix.
  music.audioClipPath = name;
  music.name = std::move(name);
  music.audioMixerGroupType = AudioMixerGroupTypes::Music;
  return music;
}

}  // namespace


void AudioConfigDatabase::RegisterTemplate() {
  engine::Resources::RegisterTemplate("AudioConfigDatabase", [] {
    engine::GameObject* object = engine::GameObject::Create("AudioConfigDatabase");
    auto* db = object->AddComponent<AudioConfigDatabase>();
    for (const SoundSetting& setting : kSettings) db->*setting.field = MakeRecord(setting);
    // The list counts from 0 while the names count from 1: bgMusics[0] is "Level1" and bgMusics[7]
    // is "Level8".
    for (int level = 1; level <= 8; ++level) db->bgMusics.push_back(Music("Level" + std::to_string(level)));
    db->menuMusic = Music("Menu");
    db->ambientMusic = Music("Ambient");
    return object;
  });
}

std::shared_ptr<engine::AudioMixer> AudioConfigDatabase::MakeGameMixer() {
  auto mixer = std::make_shared<engine::AudioMixer>("GameMixer");
  // Sounds play on while the game is paused (the pause panel's own buttons,
  // the music under it).
  mixer->SetUpdateMode(engine::AudioMixerUpdateMode::UnscaledTime);
  auto music = mixer->AddGroup("Music");
  music->SetVolume(kMusicGroupDecibels);
  auto sound = mixer->AddGroup("Sound");
  // Parented to the Sound group, so the one exposed sound volume governs all four while music
  // stays separate. UseMixer looks these names up again, so a renamed group must change in both
  // places.
  for (const char* name : {"Ambient", "Character", "Trap", "Gui"}) mixer->AddGroup(name, sound);
  mixer->ExposeParameter(kMusicVolume, music);
  mixer->ExposeParameter(kSoundVolume, sound);
  return mixer;
}

// Replaces the mixer and every cached group together, so no group of the previous mixer stays
// behind; a null mixer clears them all. The member is assigned first because the parameter is
// moved from and the lookup below reads the member.
void AudioConfigDatabase::UseMixer(std::shared_ptr<engine::AudioMixer> mixer) {
  audioMixer = std::move(mixer);
  auto find = [this](std::string_view name) { return audioMixer ? audioMixer->FindGroup(name) : nullptr; };
  masterAudioMixerGroup = audioMixer ? audioMixer->master() : nullptr;
  musicAudioMixerGroup = find("Music");
  soundAudioMixerGroup = find("Sound");
  ambientAudioMixerGroup = find("Ambient");
  characterAudioMixerGroup = find("Character");
  trapAudioMixerGroup = find("Trap");
  GUIAudioMixerGroup = find("Gui");
}

// A mixer handed over before this runs is kept, together with the groups found for it.
void AudioConfigDatabase::OnAwake() {
  // Only the live configuration owns a mixer; a duplicate never makes one.
  if (!audioMixer) UseMixer(MakeGameMixer());
}

const CustomClip* AudioConfigDatabase::GetSound(SoundTypes types) const {
  const int index = static_cast<int>(types);
  // The bound leaves out the table's last row, the jump record, whose index equals
  // kSoundTypeCount. Index 0 gives smallCandyPickUpSound.
  if (index < 0 || index >= kSoundTypeCount) return nullptr;
  // The result points into this instance, so it is valid only as long as the instance lives, and
  // it shows later changes to the record.
  return &(this->*kSettings[index].field);
}

std::shared_ptr<engine::AudioMixerGroup> AudioConfigDatabase::GetAudioMixerGroup(AudioMixerGroupTypes type) const {
  switch (type) {
    case AudioMixerGroupTypes::Ambient: return ambientAudioMixerGroup;
    case AudioMixerGroupTypes::Music: return musicAudioMixerGroup;
    case AudioMixerGroupTypes::Character: return characterAudioMixerGroup;
    case AudioMixerGroupTypes::Trap: return trapAudioMixerGroup;
    case AudioMixerGroupTypes::Gui: return GUIAudioMixerGroup;
  }
  // Reached only by a value that no case names, such as an integer cast to the enum.
  return nullptr;
}

}  // namespace game
