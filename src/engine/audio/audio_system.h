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

/// Sound output: opens the SDL2 audio device (stereo float at 48 kHz, or
/// whatever rate the device gives) and feeds it from the mixing core on
/// SDL's audio thread. Without a device, or when the engine runs on a
/// replaced clock (tests, the bot), the main thread renders the core each
/// frame for the real time that passed and throws the sound away, so
/// sources still play, end and report their time. Also keeps the clip cache,
/// the listener's settings and the spectrum analysers.
class AudioSystem final : public EngineSystem {
 public:
  AudioSystem();
  ~AudioSystem() override;

  /// The running engine's audio system. Asserts that there is one.
  static AudioSystem& Current();

  AudioMixCore& core() { return *core_; }
  /// True when sound goes to a device.
  bool hasDevice() const { return device_ != 0; }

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
  std::vector<float> discard_;
  float listenerVolume_ = 1;
  bool listenerPaused_ = false;
  std::map<std::string, AudioClipRef, std::less<>> clips_;
  std::map<int, std::unique_ptr<SpectrumAnalyzer>> analyzers_;
};

}  // namespace engine
