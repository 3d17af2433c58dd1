#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mix_core.h"
#include "engine/audio/spectrum_analyzer.h"
#include "engine/core/engine_system.h"

namespace engine {

/// Sound output: in a window on the system clock, opens the SDL2 audio
/// device (stereo float at 48 kHz, or whatever rate the device gives) and
/// feeds it from the mixing core on SDL's audio thread. Headless, on a
/// replaced or frame-step clock (tests, the bot), or without a device, the
/// main thread renders the core at the start of each frame for the real time
/// that frame advanced and throws the sound away, so sources still play, end
/// and report their time, and the same frames mix the same samples. Also
/// keeps the clip cache, the listener's settings and the spectrum analysers.
class AudioSystem final : public EngineSystem {
 public:
  AudioSystem();
  ~AudioSystem() override;

  /// The running engine's audio system. Asserts that there is one.
  static AudioSystem& Current();

  AudioMixCore& core() { return *core_; }
  /// True when sound goes to a device.
  bool hasDevice() const { return device_ != 0; }
  /// Frames (one sample per channel) the main thread has mixed; 0 with a device.
  std::int64_t mixedFrames() const { return mixedFrames_; }

  /// The listener (see AudioListener).
  float listenerVolume() const { return listenerVolume_; }
  bool listenerPaused() const { return listenerPaused_; }
  void SetListener(float volume, bool paused);

  /// Clips loaded by path (AudioClip::Load).
  std::map<std::string, AudioClipRef, std::less<>>& clipCache() { return clips_; }
  /// A spectrum analyser of this size, made on first use. Main thread.
  SpectrumAnalyzer& Analyzer(int bins);

  void OnFrameStart() override;
  void OnFrameEnd() override;
  void OnUnloadUnusedAssets() override;
  void OnShutdown() override;

 private:
  static void FillDeviceBuffer(void* self, std::uint8_t* stream, int length);
  /// Opens the device and returns its sample rate (the preferred one when none opens).
  int OpenDevice();
  void CloseDevice();

  std::uint32_t device_ = 0;
  std::unique_ptr<AudioMixCore> core_;
  double pendingFrames_ = 0;  // frames owed to the core when the main thread renders it
  std::int64_t mixedFrames_ = 0;
  std::vector<float> discard_;
  float listenerVolume_ = 1;
  bool listenerPaused_ = false;
  std::map<std::string, AudioClipRef, std::less<>> clips_;
  std::map<int, std::unique_ptr<SpectrumAnalyzer>> analyzers_;
};

}  // namespace engine
