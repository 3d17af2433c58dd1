#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mix_core.h"
#include "engine/audio/spectrum_analyzer.h"
#include "engine/core/behaviour.h"

namespace engine {

class AudioMixerGroup;

/// Plays a clip: play, stop, pause, loop, one-shots on top, volume, pitch
/// (by resampling), position, and an output mixer group. The sound itself is
/// made on the audio thread; every call here only queues a command and never
/// waits. Playing state and time come from what the audio thread last
/// published, except that right after a call they read as that call left
/// them (isPlaying is true just after Play). A source follows game time when
/// its group's mixer does (AudioMixerUpdateMode::Normal) and real time
/// otherwise, also without a group. Disabling the component stops it.
/// Main thread.
class AudioSource final : public Behaviour {
 public:
  AudioSource();
  ~AudioSource() override;

  const AudioClipRef& clip() const { return clip_; }
  /// A different clip stops the source; the same clip changes nothing.
  void SetClip(AudioClipRef clip);
  /// 0..1 (clamped).
  float volume() const { return params_.volume; }
  void SetVolume(float volume);
  /// Playback speed: 2 plays twice as fast (an octave up), 0.5 half as fast;
  /// clamped to 0..3.
  float pitch() const { return params_.pitch; }
  void SetPitch(float pitch);
  bool loop() const { return params_.loop; }
  void SetLoop(bool loop);
  /// A muted source goes on playing in silence.
  bool mute() const { return params_.mute; }
  void SetMute(bool mute);
  /// Null plays straight to the listener.
  const std::shared_ptr<AudioMixerGroup>& outputAudioMixerGroup() const { return group_; }
  void SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> group);
  /// Kept for the game's records; there are no reverb zones.
  bool bypassReverbZones() const { return bypassReverbZones_; }
  void SetBypassReverbZones(bool bypass) { bypassReverbZones_ = bypass; }

  /// Plays the clip from the start (or from the time set while stopped);
  /// restarts a playing or paused source. Nothing without a clip.
  void Play();
  /// Stops the clip and the one-shots, and rewinds.
  void Stop();
  /// Holds a playing source (it no longer reads as playing) until UnPause.
  void Pause();
  void UnPause();
  /// Plays `clip` once over whatever plays, with this source's volume times
  /// `volumeScale`, pitch and group; it frees itself when it ends. It does
  /// not count in isPlaying.
  void PlayOneShot(AudioClipRef clip, float volumeScale = 1);

  bool isPlaying() const;
  /// Position in the clip, in seconds.
  float time() const;
  /// Moves a playing source; for a stopped one, where the next Play starts.
  void SetTime(float seconds);

  /// The magnitude spectrum of this source's output of the last few
  /// milliseconds (see SpectrumAnalyzer): `samples.size()` bins, a power of
  /// two from 64 to 1024; `channel` 0 is left, 1 right. Zeros, with a log
  /// line, for another size or channel; zeros for a silent source.
  void GetSpectrumData(std::span<float> samples, int channel, FFTWindow window) const;

 protected:
  void OnDisable() override;

 private:
  AudioMixCore& Core() const;
  void SendParams();
  void Expect(std::uint64_t seq, bool playing, double time);

  std::shared_ptr<VoiceStatus> status_;
  int voice_;
  AudioClipRef clip_;
  VoiceParams params_;
  std::shared_ptr<AudioMixerGroup> group_;
  bool bypassReverbZones_ = false;
  // What the last state command leaves, until the audio thread shows it.
  std::uint64_t lastSeq_ = 0;
  bool expectPlaying_ = false;
  double expectTime_ = 0;
  double startTime_ = 0;
  bool pausedByCall_ = false;
};

}  // namespace engine
