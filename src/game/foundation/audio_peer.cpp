/*
 * Analyses the playing source once per frame and publishes the results in statics that any reader
 * can use. Each step feeds the next: spectrum samples become weighted bands, the bands drive a
 * buffer that jumps up and decays, and the lowest buffered band is sampled over time into a curve.
 * The fall-off steps and the history belong to the instance, while the arrays and the curve are
 * shared.
 */
#include "game/foundation/audio_peer.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace game {
namespace {

// Key times span 0..1 over the history.
constexpr float kKeyStep = 0.03448276f;

}  // namespace

std::array<float, AudioPeer::kSampleCount> AudioPeer::_samples{};
std::array<float, AudioPeer::kBandCount> AudioPeer::_freqband{};
std::array<float, AudioPeer::kBandCount> AudioPeer::_bandBuffer{};
engine::AnimationCurve AudioPeer::equalizerCurve;

void AudioPeer::OnAwake() { equalizerList_.reserve(2 * kHistoryLength); }

void AudioPeer::SetAudioSource(engine::AudioSource* source) { audioSource_ = source; }

void AudioPeer::Update() {
  if (!audioSource_) return;
  GetSpectrtumAudioSource();
  MakeFrequencyBands();
  BandBuffer();
  MakeSmoothBuffer();
}

void AudioPeer::GetSpectrtumAudioSource() {
  if (audioSource_) audioSource_->GetSpectrumData(_samples, 0, engine::FFTWindow::Blackman);
}

void AudioPeer::MakeFrequencyBands() {
  // Bands of 2, 4, ..., 128 bins, the last one 258 so that all 512 count;
  // each bin weighs by its position, and a band divides by the bins so far.
  int count = 0;
  for (int band = 0; band < kBandCount; ++band) {
    int bins = 2 << band;
    if (band == kBandCount - 1) bins += 2;
    float sum = 0;
    for (int j = 0; j < bins; ++j) {
      // The weight is the bin's position counted from 1. With first samples 0.1 and 0.2, band 0 is
      // (0.1 * 1 + 0.2 * 2) / 2 * 10 = 2.5.
      sum += _samples[static_cast<std::size_t>(count)] * static_cast<float>(count + 1);
      ++count;
    }
    _freqband[static_cast<std::size_t>(band)] = sum / static_cast<float>(count) * 10;
  }
}

void AudioPeer::BandBuffer() {
  for (std::size_t i = 0; i < kBandCount; ++i) {
    if (_freqband[i] > _bandBuffer[i]) {
      _bandBuffer[i] = _freqband[i];
      bufferDecrease_[i] = kFirstDecrease;
    }
    if (_freqband[i] < _bandBuffer[i]) {
      // The fall accelerates by frame: 0.005, 0.006, 0.0072 and so on. A step may overshoot below
      // the band; the next update then lifts the buffer back and resets the step.
      _bandBuffer[i] -= bufferDecrease_[i];
      bufferDecrease_[i] *= kDecreaseGrowth;
    }
  }
}

void AudioPeer::MakeSmoothBuffer() {
  const double now = engine::Time::realtimeSinceStartup();
  timeElapsedAfterLastSample_ = now - lastTimeSampled_;
  // At most one value is taken per update, so below 30 frames per second the history spans more
  // than a second.
  if (timeElapsedAfterLastSample_ >= 1.0 / sampleRatePerSeconds) {
    equalizerList_.push_back(_bandBuffer[0]);
    lastTimeSampled_ = now;
    timeElapsedAfterLastSample_ = 0;
  }
  if (equalizerList_.size() > kHistoryLength) equalizerList_.erase(equalizerList_.begin());
  // Until this instance has a full history, the shared curve stays as it was.
  if (equalizerList_.size() < kHistoryLength) return;
  for (int i = 0; i < kHistoryLength; ++i) {
    keyframes_[static_cast<std::size_t>(i)] =
        engine::Keyframe(static_cast<float>(i) * kKeyStep, equalizerList_[static_cast<std::size_t>(i)], 0, 0);
  }
  equalizerCurve.SetKeys(keyframes_);
  for (int i = 0; i < kHistoryLength; ++i) equalizerCurve.SmoothTangents(i, 1);
  equalizerCurve2_ = &equalizerCurve;
}

}  // namespace game
