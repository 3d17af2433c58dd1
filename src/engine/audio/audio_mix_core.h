#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

/// What the audio thread publishes about one voice for the main thread.
/// Made by the main thread, so it outlives any growth of the mixer's tables.
struct VoiceStatus {
  /// Frames of output kept for spectrum data (a power of two).
  static constexpr int kTapFrames = 2048;

  /// Playing and not paused (a voice held by game time or the listener's
  /// pause still counts as playing).
  std::atomic<bool> playing{false};
  /// Position in the clip, in seconds.
  std::atomic<double> time{0};
  /// The sequence number of the last command applied to this voice.
  std::atomic<std::uint64_t> appliedSeq{0};

  /// Copies the latest `out.size()` frames (at most kTapFrames) of the
  /// voice's output on `channel` (0 left, 1 right), oldest first. Any thread.
  void ReadTap(int channel, std::span<float> out) const;

 private:
  friend class AudioMixCore;
  // A ring of stereo frames written by the audio thread; relaxed atomics so
  // a reader sees whole floats, at worst a few frames newer than the rest.
  std::array<std::atomic<float>, 2 * kTapFrames> tap_{};
  std::atomic<std::uint32_t> tapWritten_{0};
};

/// The settings of a voice that the main thread changes freely.
struct VoiceParams {
  float volume = 1;
  /// Playback speed; the clip is resampled. 0 holds the position.
  float pitch = 1;
  bool loop = false;
  bool mute = false;
  /// A mixer group id, or -1 to play straight to the listener.
  int group = -1;
};

/// The mixing core: voices (each a clip with a position plus its one-shots)
/// summed through mixer groups into interleaved stereo float. The main thread
/// only queues commands and sets atomics; whoever renders (the SDL audio
/// callback, or the main thread when there is no device, or a test) owns
/// every voice and group and applies the queued commands at the start of each
/// buffer. The queue's mutex is held only to append or to swap the queue.
class AudioMixCore {
 public:
  explicit AudioMixCore(int sampleRate);
  int sampleRate() const { return sampleRate_; }

  // Main thread. Voice commands return their sequence number; the voice's
  // status shows it in `appliedSeq` once the audio thread has applied it.

  /// A new, stopped voice that publishes into `status`. Returns its id.
  int CreateVoice(std::shared_ptr<VoiceStatus> status);
  /// Frees the voice (its one-shots end too); the id may be handed out again.
  void ReleaseVoice(int id);
  /// Replaces the clip and stops the voice.
  std::uint64_t SetClip(int id, AudioClipRef clip);
  std::uint64_t SetParams(int id, const VoiceParams& params);
  /// Plays from `fromSeconds` (clamped into the clip); nothing without a clip.
  std::uint64_t Play(int id, double fromSeconds);
  /// Stops the voice and its one-shots and rewinds it.
  std::uint64_t Stop(int id);
  /// Pause holds the voice and its one-shots; UnPause lets a paused voice go on.
  std::uint64_t Pause(int id);
  std::uint64_t UnPause(int id);
  std::uint64_t Seek(int id, double seconds);
  /// Plays `clip` once on top of the voice, with its settings times
  /// `volumeScale`; it frees itself when it ends.
  std::uint64_t PlayOneShot(int id, AudioClipRef clip, float volumeScale);

  /// A mixer group under `parent` (-1: a master, straight to the listener).
  int CreateGroup(int parent);
  /// `gain` is linear; a group that follows game time holds its voices while
  /// the time scale is 0.
  void SetGroup(int id, float gain, bool followsGameTime);

  void SetTimeScale(float scale) { timeScale_.store(scale, std::memory_order_relaxed); }
  void SetListener(float volume, bool paused) {
    listenerVolume_.store(volume, std::memory_order_relaxed);
    listenerPaused_.store(paused, std::memory_order_relaxed);
  }

  /// Renders `stereo.size() / 2` frames, overwriting the buffer. One thread
  /// renders at a time, and never while the core is being destroyed.
  void Render(std::span<float> stereo);

  /// One-shots still sounding. Read only on the rendering thread (tests).
  int oneShotCount() const;

 private:
  struct Command {
    enum class Type { CreateVoice, ReleaseVoice, SetClip, SetParams, Play, Stop, Pause, UnPause, Seek, PlayOneShot,
                      CreateGroup, SetGroup };
    Type type;
    int id = -1;
    std::uint64_t seq = 0;
    AudioClipRef clip{};
    std::shared_ptr<VoiceStatus> status{};
    VoiceParams params{};
    double seconds = 0;
    float value = 1;  // one-shot volume scale, group gain
    int parent = -1;
    bool flag = false;  // group follows game time
  };
  struct Shot {
    AudioClipRef clip;
    double position = 0;
    float volumeScale = 1;
  };
  struct Voice {
    bool alive = false;
    std::shared_ptr<VoiceStatus> status;
    AudioClipRef clip;
    VoiceParams params;
    double position = 0;  // in clip frames
    bool playing = false;
    bool paused = false;
    std::vector<Shot> shots;
    int silentFrames = 0;  // frames of silence written to the tap in a row
  };
  struct Group {
    int parent = -1;
    float gain = 1;
    bool followsGameTime = false;
    float effectiveGain = 1;
  };

  std::uint64_t Queue(Command command);
  void ApplyCommands();
  void Apply(Command& command);
  void RenderVoice(Voice& voice, float* out, int frames, bool frozen, bool listenerPaused, float listenerVolume);
  void WriteTap(Voice& voice, const float* frames, int count);
  double Step(const AudioClip& clip, float pitch) const;
  void Publish(Voice& voice);

  const int sampleRate_;
  std::atomic<float> timeScale_{1};
  std::atomic<float> listenerVolume_{1};
  std::atomic<bool> listenerPaused_{false};

  // Main thread only.
  std::uint64_t nextSeq_ = 1;
  std::vector<int> freeVoiceIds_;
  int voiceIdCount_ = 0;
  int groupIdCount_ = 0;

  std::mutex queueMutex_;
  std::vector<Command> queued_;  // guarded by queueMutex_

  // Rendering thread only.
  std::vector<Command> applying_;
  std::vector<Voice> voices_;
  std::vector<Group> groups_;
  std::vector<float> scratch_;
};

}  // namespace engine
