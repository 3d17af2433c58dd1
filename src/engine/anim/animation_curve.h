#pragma once

#include <initializer_list>
#include <vector>

namespace engine {

/// One key of an `AnimationCurve`: a value at a time, with the slopes of the
/// curve arriving at the key (`inTangent`) and leaving it (`outTangent`), in
/// value units per time unit. An infinite tangent holds the key's value up to
/// the next key (a step).
struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;

  constexpr Keyframe() = default;
  constexpr Keyframe(float time_, float value_) : time(time_), value(value_) {}
  constexpr Keyframe(float time_, float value_, float in, float out)
      : time(time_), value(value_), inTangent(in), outTangent(out) {}
  friend constexpr bool operator==(const Keyframe&, const Keyframe&) = default;
};

/// What a curve answers outside the span of its keys.
enum class CurveWrapMode {
  Clamp,     ///< the first or last key's value
  Loop,      ///< the span repeats
  PingPong,  ///< the span repeats, every other pass backwards
};

/// A function of time made of cubic Hermite segments between keys sorted by
/// time. Plain data: copy it freely.
class AnimationCurve {
 public:
  AnimationCurve() = default;
  /// Keys in any order; a key at a time already taken is dropped.
  AnimationCurve(std::initializer_list<Keyframe> keys);

  /// A straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  /// From (t0, v0) to (t1, v1) with flat ends: slow, fast, slow.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
  static AnimationCurve Constant(float t0, float t1, float value);

  /// The value at `time`; 0 for a curve without keys.
  float Evaluate(float time) const;
  /// The integral from `from` to `to` by the trapezoid rule over `slices`
  /// equal slices (at least one); negative when `to` < `from`.
  float Integrate(float from, float to, int slices = 100) const;

  /// Inserts a key in time order and returns its index, or -1 (and changes
  /// nothing) when a key already stands at that time.
  int AddKey(Keyframe key);
  int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
  /// Replaces the key at `index` and returns its new index, or -1 when the
  /// index is out of range or another key stands at the new time.
  int MoveKey(int index, Keyframe key);
  /// Removes the key at `index`; an index out of range is ignored.
  void RemoveKey(int index);
  /// Replaces all keys (sorted here; of keys sharing a time the first stays).
  void SetKeys(std::vector<Keyframe> keys);
  const std::vector<Keyframe>& keys() const { return keys_; }
  int length() const { return static_cast<int>(keys_.size()); }
  /// Smooths the key at `index`: both tangents become one blend of the slopes
  /// of the segments arriving at and leaving it, so the curve passes smoothly
  /// through it. `weight` (-1..1) leans the blend: 0 evens them out, 1 takes
  /// the arriving slope, -1 the leaving one. An end key has one slope.
  void SmoothTangents(int index, float weight);

  CurveWrapMode preWrapMode = CurveWrapMode::Clamp;
  CurveWrapMode postWrapMode = CurveWrapMode::Clamp;

 private:
  float WrapTime(float time) const;

  std::vector<Keyframe> keys_;
};

}  // namespace engine
