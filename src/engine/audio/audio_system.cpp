#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include <SDL.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {
namespace {

constexpr int kPreferredRate = 48000;
constexpr int kDeviceBufferFrames = 1024;

}  // namespace

AudioSystem& AudioSystem::Current() {
  auto* system = Engine::Instance().GetSystem<AudioSystem>();
  assert(system && "the engine has no audio system");
  return *system;
}

AudioSystem::AudioSystem() {
  // Headless, or on a replaced or stepped clock (tests, the bot), the sound
  // must follow the frames, not a device's own thread, so nothing is opened
  // and nothing is worth a log line.
  const Engine& engine = Engine::Instance();
  const bool useDevice = engine.onSystemClock() && engine.config().video != EngineConfig::Video::Offscreen;
  int rate = useDevice ? OpenDevice() : kPreferredRate;
  core_ = std::make_unique<AudioMixCore>(rate);
  // The device starts paused, so its callback never sees the core unmade.
  if (device_ != 0) SDL_PauseAudioDevice(device_, 0);
}

int AudioSystem::OpenDevice() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning("Audio: no audio subsystem (", SDL_GetError(), "); mixing without a device");
    return kPreferredRate;
  }
  SDL_AudioSpec want{};
  want.freq = kPreferredRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = kDeviceBufferFrames;
  want.callback = &AudioSystem::FillDeviceBuffer;
  want.userdata = this;
  SDL_AudioSpec have{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) {
    Log::Warning("Audio: no audio device (", SDL_GetError(), "); mixing without a device");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return kPreferredRate;
  }
  Log::Info("Audio: ", SDL_GetCurrentAudioDriver(), " device at ", have.freq, " Hz");
  return have.freq;
}

AudioSystem::~AudioSystem() { CloseDevice(); }

void AudioSystem::CloseDevice() {
  if (device_ == 0) return;
  // Closing waits for the callback to return, so the core outlives it.
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioSystem::FillDeviceBuffer(void* self, std::uint8_t* stream, int length) {
  auto* system = static_cast<AudioSystem*>(self);
  system->core_->Render({reinterpret_cast<float*>(stream), static_cast<std::size_t>(length) / sizeof(float)});
}

void AudioSystem::SetListener(float volume, bool paused) {
  listenerVolume_ = std::max(0.0f, volume);
  listenerPaused_ = paused;
  core_->SetListener(listenerVolume_, listenerPaused_);
}

SpectrumAnalyzer& AudioSystem::Analyzer(int bins) {
  auto& analyzer = analyzers_[bins];
  if (!analyzer) analyzer = std::make_unique<SpectrumAnalyzer>(bins);
  return *analyzer;
}

void AudioSystem::OnFrameStart() {
  core_->SetTimeScale(Time::timeScale());
  if (device_ != 0) return;
  pendingFrames_ += Time::unscaledDeltaTimeAsDouble() * static_cast<double>(core_->sampleRate());
  // A little slack so that a frame of exactly 800 samples is not cut to 799
  // by the rounding of 1/60 s; the owed part may go a hair below zero.
  constexpr double kSlack = 1e-6;
  const auto frames = static_cast<int>(std::floor(pendingFrames_ + kSlack));
  if (frames <= 0) return;
  pendingFrames_ -= frames;
  mixedFrames_ += frames;
  discard_.resize(static_cast<std::size_t>(2 * frames));
  core_->Render(discard_);
}

void AudioSystem::OnFrameEnd() {
  // The time scale the frame ended with holds or frees game-time sources.
  core_->SetTimeScale(Time::timeScale());
}

void AudioSystem::OnUnloadUnusedAssets() {
  std::erase_if(clips_, [](const auto& entry) { return entry.second.use_count() == 1; });
}

void AudioSystem::OnShutdown() { CloseDevice(); }

}  // namespace engine
