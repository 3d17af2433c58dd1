#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/singleton_behaviour.h"

namespace engine {
class AudioMixerGroup;
class AudioSource;
}  // namespace engine

namespace game {

class CustomClip;

/// Plays all the game's sound on a pool of sources it owns: one-shots, whose
/// source goes back to the pool once it falls silent, and loops, which play
/// until stopped by the id they were started under (the music is the loop
/// "BackgroundMusic"). Every source sits on a child object of the manager,
/// named after what it was last handed out for; sources are never destroyed.
/// A source is in exactly one of the two lists at any time, and a loop's
/// source stays out of the pool until its id is stopped (or a fade to
/// silence frees it). One persistent
/// instance; a later one destroys its own object. Main thread.
class SoundManager : public engine::SingletonBehaviour<SoundManager, engine::SingletonRules{.persistent = true}> {
 public:
  /// The loop id of the music.
  static constexpr const char* BG_MUSIC = "BackgroundMusic";
  /// The object name of a one-shot's source.
  static constexpr const char* kOneShotName = "One Shot Sound";

  /// The recorded instance, else the first one in the loaded scenes; null
  /// when there is none.
  static SoundManager* Instance() { return FindInstance(); }
  /// Registers the "SoundManager" template.
  static void RegisterTemplate();

  /// Plays the record once: its clip (nothing without one), volume and pitch
  /// (drawn when randomized) in its group of the audio configuration.
  void CreateOneShot(const CustomClip& customClip);
  void CreateOneShot(engine::AudioClipRef clip, float volume, float pitch,
                     std::shared_ptr<engine::AudioMixerGroup> audioMixerGroup, bool noReverb);
  /// Loops the record under `id` and returns its source. When the id already
  /// plays, its source takes the new settings (the same clip plays on
  /// without a restart), so an id never has two sources.
  engine::AudioSource* LoopUntilStopped(const CustomClip& customClip, const std::string& id);
  engine::AudioSource* LoopUntilStopped(engine::AudioClipRef clip, float volume, float pitch,
                                        std::shared_ptr<engine::AudioMixerGroup> audioMixerGroup,
                                        const std::string& id, bool noReverb);
  /// Stops the loop under the id and returns its source to the pool; an id
  /// that is not playing is ignored. The two names are one operation.
  void StopLoopedSound(std::string_view id);
  void DestroyLoop(std::string_view id) { StopLoopedSound(id); }
  /// The source of the loop under the id, or null.
  engine::AudioSource* GetAudiosource(std::string_view loopID) const;
  /// Replaces the loop under the id at once by the record, restarted from its
  /// beginning at volume 1, on the same source object (whoever holds the
  /// music's source keeps following it). An id that is not playing is
  /// ignored; `fadeUnderSeconds` does not delay the switch.
  void FadeLoopTo(const CustomClip& fadeToClip, const std::string& loopID, float fadeUnderSeconds);
  /// A routine that moves the source's volume linearly to `tarVolume` over
  /// `fadeUnderSeconds` of game time, and returns the source to the pool when
  /// the target is 0. Start it on this manager.
  engine::Routine FadeToVolume(engine::Handle<engine::AudioSource> aSorce, float tarVolume, float fadeUnderSeconds);

  /// The handed-out sources, in the order they were handed out.
  const std::vector<engine::Handle<engine::AudioSource>>& holder() const { return holder_; }
  /// The idle pool; the last one is handed out next.
  const std::vector<engine::Handle<engine::AudioSource>>& inactiveHolder() const { return inactiveHolder_; }

 protected:
  /// Returns the sources that have fallen silent (loops excepted).
  void Update() override;

 private:
  /// Takes the most recently returned source, or makes one, and names it.
  engine::AudioSource* GetHolder(const std::string& id);
  /// Stops the source, drops any loop registered on it, and puts it back in
  /// the pool (once).
  void ResetHolder(engine::AudioSource* source);
  bool IsLoop(const engine::AudioSource* source) const;
  std::shared_ptr<engine::AudioMixerGroup> GroupOf(const CustomClip& customClip) const;

  std::vector<engine::Handle<engine::AudioSource>> holder_;
  std::vector<engine::Handle<engine::AudioSource>> inactiveHolder_;
  std::map<std::string, engine::Handle<engine::AudioSource>, std::less<>> identifiedObjects_;
};

}  // namespace game
