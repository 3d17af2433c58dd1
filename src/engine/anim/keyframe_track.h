#pragma once

#include <algorithm>
#include <concepts>
#include <string>
#include <vector>

#include "engine/anim/animation_track.h"
#include "engine/core/math_types.h"

namespace engine {

/// How a keyframe track moves from one key to the next.
enum class KeyInterpolation {
  Constant,   ///< holds each key's value until the next key (a step)
  Linear,     ///< a straight blend
  EaseInOut,  ///< a blend that starts and ends slowly (flat Hermite tangents)
};

/// The value types that can be blended; every other type only steps.
template <class T>
concept Interpolatable = std::same_as<T, float> || std::same_as<T, Vec2> || std::same_as<T, Vec3> ||
    std::same_as<T, Vec4> || std::same_as<T, Color>;

/// A track of keys (time in seconds of state time, value). Before the first
/// key it reads the first value, after the last key the last. Value types
/// that cannot be blended (bool, sprites, any copyable type) always step.
template <class T>
class KeyframeTrack final : public PropertyTrack<T> {
 public:
  struct Key {
    float time;
    T value;
  };

  /// Linear where T can blend, else Constant.
  static constexpr KeyInterpolation kDefaultInterpolation =
      Interpolatable<T> ? KeyInterpolation::Linear : KeyInterpolation::Constant;

  explicit KeyframeTrack(std::string path = {}, KeyInterpolation interpolation = kDefaultInterpolation)
      : PropertyTrack<T>(std::move(path)) {
    SetInterpolation(interpolation);
  }

  /// Adds a key, in time order; a key at a time already taken replaces it.
  KeyframeTrack& AddKey(float time, T value) {
    auto at = std::lower_bound(keys_.begin(), keys_.end(), time, [](const Key& k, float t) { return k.time < t; });
    if (at != keys_.end() && at->time == time) {
      at->value = std::move(value);
    } else {
      keys_.insert(at, Key{time, std::move(value)});
    }
    return *this;
  }
  /// Ignored (the track steps) for types that cannot be blended.
  KeyframeTrack& SetInterpolation(KeyInterpolation interpolation) {
    if constexpr (Interpolatable<T>) interpolation_ = interpolation;
    return *this;
  }
  KeyInterpolation interpolation() const { return interpolation_; }
  const std::vector<Key>& keys() const { return keys_; }

  bool HasValues() const override { return !keys_.empty(); }
  bool isConstant() const override {
    if constexpr (std::equality_comparable<T>) {
      return std::all_of(keys_.begin(), keys_.end(), [&](const Key& k) { return k.value == keys_.front().value; });
    } else {
      return keys_.size() <= 1;
    }
  }
  T Evaluate(float seconds) const override {
    if (keys_.empty()) return T{};
    auto next = std::upper_bound(keys_.begin(), keys_.end(), seconds, [](float t, const Key& k) { return t < k.time; });
    if (next == keys_.begin()) return keys_.front().value;
    const Key& a = *(next - 1);
    if (next == keys_.end() || interpolation_ == KeyInterpolation::Constant) return a.value;
    if constexpr (Interpolatable<T>) {
      float s = (seconds - a.time) / (next->time - a.time);
      if (interpolation_ == KeyInterpolation::EaseInOut) s = s * s * (3 - 2 * s);
      return Blend(a.value, next->value, s);
    } else {
      return a.value;
    }
  }

 private:
  static T Blend(const T& a, const T& b, float s) {
    if constexpr (std::same_as<T, Color>) {
      return Color::Lerp(a, b, s);
    } else {
      return a + (b - a) * s;
    }
  }

  std::vector<Key> keys_;
  KeyInterpolation interpolation_ = kDefaultInterpolation;
};

}  // namespace engine
