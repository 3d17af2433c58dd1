#pragma once

#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/routine.h"

namespace engine {
class Material;
}  // namespace engine

namespace engine::ui {
class Image;
}  // namespace engine::ui

namespace game {

/// One ink ripple on the screen: its image gets a material of its own, so
/// ripples never share shader values, and a tap plays a short ring that
/// grows and fades. It lives only while its panel is shown: hidden, it goes.
class TapIndicator : public engine::Behaviour {
 public:
  static constexpr const char* waveNumbersPropertyName = "_NumberOfWaves";
  static constexpr const char* waveHeightPropertyName = "_WaveHeight";
  static constexpr const char* waveRotatePropertyName = "_WaveOffset";
  static constexpr const char* decayPropertyName = "_DecayValue";
  static constexpr const char* inkSizePropertyName = "_InkSize";
  static constexpr const char* noiseOffsetPropertyName = "_NoiseOffset";
  static constexpr float kTapSeconds = 0.6f;
  static constexpr float kBusySeconds = 2;

  /// Plays one ripple from its beginning.
  void Tap();
  bool currentlyTapping() const { return currentlyTapping_; }
  const std::shared_ptr<engine::Material>& mat() const { return mat_; }

  float waveHeight = 1;
  float decay = 0;
  float inkSize = 0;
  float waveNumbers = 3;
  float waveRotate = 0;

 protected:
  void Awake() override;
  void Update() override;
  void OnDisable() override;

 private:
  engine::Routine Ripple();

  std::shared_ptr<engine::Material> mat_;
  engine::Handle<engine::ui::Image> image_;
  bool currentlyTapping_ = false;
};

}  // namespace game
