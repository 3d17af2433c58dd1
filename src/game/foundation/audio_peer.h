#pragma once

#include <array>
#include <vector>

#include "engine/anim/animation_curve.h"
#include "engine/core/object.h"
#include "engine/core/singleton_behaviour.h"

namespace engine {
class AudioSource;
}

namespace game {

/// Turns the playing music into numbers decorations follow: eight frequency
/// bands of the current spectrum, the same bands jumping up at once and
/// falling back slowly, and a curve of the last 30 buffered values of the
/// lowest band. One per scene with music (a later one destroys its object);
/// the results are shared statics. Runs once per frame (Update) while a
/// source is set.
class AudioPeer : public engine::SingletonBehaviour<AudioPeer, engine::SingletonRules{
    .search = engine::SingletonSearch::None}> {
 public:
  static constexpr int kSampleCount = 512;
  static constexpr int kBandCount = 8;
  /// History values taken per second of real time.
  static constexpr int sampleRatePerSeconds = 30;
  /// How many history values make the curve.
  static constexpr int kHistoryLength = 30;
  /// The first fall-off step of a buffered band, and how it grows per frame.
  static constexpr float kFirstDecrease = 0.005f;
  static constexpr float kDecreaseGrowth = 1.2f;

  /// The latest spectrum, band values and buffered band values.
  static std::array<float, kSampleCount> _samples;
  static std::array<float, kBandCount> _freqband;
  static std::array<float, kBandCount> _bandBuffer;
  /// The smoothed history of band 0's buffered value over time 0..1; empty
  /// until 30 values have been taken.
  static engine::AnimationCurve equalizerCurve;

  /// The recorded instance, without any search; may be none.
  static AudioPeer* Instance() { return FindInstance(); }
  /// The source to analyse from now on (whoever starts the music hands it).
  void SetAudioSource(engine::AudioSource* source);
  /// The source under analysis; null until set or once its object is gone.
  engine::AudioSource* audioSource() const { return audioSource_.Get(); }

  /// The four steps of a frame, in this order.
  void GetSpectrtumAudioSource();
  void MakeFrequencyBands();
  void BandBuffer();
  void MakeSmoothBuffer();

  const std::array<float, kBandCount>& bufferDecrease() const { return bufferDecrease_; }
  /// The history of band 0's buffered value, oldest first.
  const std::vector<float>& equalizerList() const { return equalizerList_; }
  /// The shared curve, once this analyser has built it.
  const engine::AnimationCurve* equalizerCurve2() const { return equalizerCurve2_; }

 protected:
  void OnAwake() override;
  void Update() override;

 private:
  engine::Handle<engine::AudioSource> audioSource_;
  std::array<float, kBandCount> bufferDecrease_{};
  std::vector<engine::Keyframe> keyframes_ = std::vector<engine::Keyframe>(kHistoryLength);
  std::vector<float> equalizerList_;
  double timeElapsedAfterLastSample_ = 0;
  double lastTimeSampled_ = 0;
  const engine::AnimationCurve* equalizerCurve2_ = nullptr;
};

}  // namespace game
