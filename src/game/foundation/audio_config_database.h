#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/core/singleton_behaviour.h"
#include "game/foundation/custom_clip.h"
#include "game/foundation/custom_clip_memory_friendly.h"
#include "game/foundation/sound_types.h"

namespace game {

/// The game's audio configuration: the mixer and its groups, one record per
/// sound type and the music list. One persistent instance lives for the
/// whole run of the app; a later one destroys its own object.
class AudioConfigDatabase : public engine::SingletonBehaviour<AudioConfigDatabase, engine::SingletonRules{
    .persistent = true}> {
 public:
  /// The exposed volumes of the game's mixer (MakeGameMixer).
  static constexpr const char* kMusicVolume = "MusicVolume";
  static constexpr const char* kSoundVolume = "SoundVolume";

  /// The recorded instance, else the first one in the loaded scenes; null
  /// when there is none.
  static AudioConfigDatabase* Instance() { return FindInstance(); }
  /// Registers the "AudioConfigDatabase" template with the game's records.
  static void RegisterTemplate();
  /// The game's mixer: Master > Music and Sound > Ambient, Character, Trap,
  /// Gui; "MusicVolume" is the music group's volume, "SoundVolume" the sound
  /// group's. Needs the running engine.
  static std::shared_ptr<engine::AudioMixer> MakeGameMixer();

  /// The record of a sound type; null for `none` and any value outside the
  /// table.
  const CustomClip* GetSound(SoundTypes types) const;
  /// The group of a type (Master and Sound are never handed out); null for
  /// any other value, and the source then plays straight to the listener.
  std::shared_ptr<engine::AudioMixerGroup> GetAudioMixerGroup(AudioMixerGroupTypes type) const;
  /// Playable copies of the music records (the clip is loaded on each call).
  CustomClip GetMenuMusic() const { return menuMusic.CloneToCustomClip(); }
  CustomClip GetAmbientMusic() const { return ambientMusic.CloneToCustomClip(); }
  /// Takes a mixer and finds its groups by name; used when the instance
  /// makes the game's mixer, and by tests with a mixer of their own.
  void UseMixer(std::shared_ptr<engine::AudioMixer> mixer);

  std::shared_ptr<engine::AudioMixer> audioMixer;
  std::shared_ptr<engine::AudioMixerGroup> musicAudioMixerGroup, soundAudioMixerGroup, ambientAudioMixerGroup,
      characterAudioMixerGroup, trapAudioMixerGroup, GUIAudioMixerGroup, masterAudioMixerGroup;

  CustomClip smallCandyPickUpSound, normalCandyPickUpSound, bigCandyPickUpSound, mapPanelSwapSound, CCPanelSwapSound,
      CardSelectionSound, characterDeathSplashSound, stargateStartSound, stargateFinishSound, boostPaySoundEffect,
      failedResultsPanelSound, gainedStarSound, lightSpeedLoopSound, generalPopUpSound, positivePopUpSound,
      jetPackLoopSound, laserLoopSound, spinWheelClikcSound, levelButtonClicked, levelButtonFailed,
      LevelEditorItemSelect, LevelEditorDraw, characterGroundSplashSound, tankOpen, tankAppear, tankPop, spinnerSpin,
      spinnerWin, characterHappy, characterSad, characterIdle, characterAnimJumpUp, thumbsUp, thumbsDown, inJelly,
      tankAppearVar, glassPlatform;
  /// Reached by no sound type; the running blob reads it directly.
  CustomClip characterJumpUPSound;

  /// The level music, indexed by a level's music number.
  std::vector<CustomClipMemoryFriendly> bgMusics;
  CustomClipMemoryFriendly menuMusic, ambientMusic;

 protected:
  void OnAwake() override;
};

}  // namespace game
