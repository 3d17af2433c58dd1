/*
 * Evaluates, integrates and edits a curve of keyframes joined by cubic Hermite segments. A lookup
 * folds the time into the keyed range by the wrap mode, finds the segment by binary search and
 * blends its two keys' values and tangents. That search and the division by segment length need
 * keys sorted by time with no two times equal, which SetKeys, AddKey and MoveKey maintain.
 */
#include "engine/anim/animation_curve.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Hermite basis on one segment; `s` runs 0..1 over a segment `span` long.
float Hermite(const Keyframe& a, const Keyframe& b, float s) {
  // An infinite tangent marks a step: the left value holds until the next key's time. Leaving
  // early also avoids zero times infinity, which is NaN.
  if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
  float span = b.time - a.time;
  float s2 = s * s;
  float s3 = s2 * s;
  float h00 = 2 * s3 - 3 * s2 + 1;
  float h10 = s3 - 2 * s2 + s;
  float h01 = -2 * s3 + 3 * s2;
  float h11 = s3 - s2;
  // Tangents are slopes per unit of time, so they are scaled by the span to match s.
  return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

float PositiveMod(float x, float m) {
  // fmod keeps the sign of x: for -0.5 and 2 it gives -0.5, shifted here to 1.5.
  float r = std::fmod(x, m);
  return r < 0 ? r + m : r;
}

bool ByTime(const Keyframe& a, const Keyframe& b) {
  return a.time < b.time;
}

}  // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) : AnimationCurve() {
  SetKeys(std::vector<Keyframe>(keys));
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  // With equal times the slope is 0 instead of a division by zero, and SetKeys then keeps only the
  // first key.
  float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
  return AnimationCurve{Keyframe(t0, v0, 0, slope), Keyframe(t1, v1, slope, 0)};
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve{Keyframe(t0, v0), Keyframe(t1, v1)};
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
  return AnimationCurve{Keyframe(t0, value), Keyframe(t1, value)};
}

// Needs at least one key; Evaluate handles the empty curve first.
float AnimationCurve::WrapTime(float time) const {
  float first = keys_.front().time;
  float last = keys_.back().time;
  float span = last - first;
  if (time >= first && time <= last) return time;
  CurveWrapMode mode = time < first ? preWrapMode : postWrapMode;
  if (mode == CurveWrapMode::Clamp || span <= 0) return std::clamp(time, first, last);
  if (mode == CurveWrapMode::Loop) return first + PositiveMod(time - first, span);
  // Ping-pong repeats every two spans and mirrors the second. With keys from 0 to 2, time 3 gives
  // u = 3 and reads the curve at 1.
  float u = PositiveMod(time - first, 2 * span);
  return first + (u > span ? 2 * span - u : u);
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0;
  if (keys_.size() == 1) return keys_.front().value;
  time = WrapTime(time);
  // The first key after `time`; the segment is the one ending there.
  auto next = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  if (next == keys_.begin()) return keys_.front().value;
  if (next == keys_.end()) return keys_.back().value;
  const Keyframe& a = *(next - 1);
  const Keyframe& b = *next;
  return Hermite(a, b, (time - a.time) / (b.time - a.time));
}

float AnimationCurve::Integrate(float from, float to, int slices) const {
  slices = std::max(slices, 1);
  float h = (to - from) / static_cast<float>(slices);
  // Trapezoid rule: the end samples count half. Swapped limits make h negative and flip the sign.
  float sum = (Evaluate(from) + Evaluate(to)) / 2;
  for (int i = 1; i < slices; ++i) sum += Evaluate(from + h * static_cast<float>(i));
  return h * sum;
}

int AnimationCurve::AddKey(Keyframe key) {
  auto at = std::lower_bound(keys_.begin(), keys_.end(), key, ByTime);
  if (at != keys_.end() && at->time == key.time) return -1;
  auto index = at - keys_.begin();
  keys_.insert(at, key);
  return static_cast<int>(index);
}

int AnimationCurve::MoveKey(int index, Keyframe key) {
  if (index < 0 || index >= length()) return -1;
  // Checked before removal, so a refused move leaves the curve intact. The returned index can
  // differ: with keys at 0, 1 and 2, moving the first to 1.5 returns 1.
  for (int i = 0; i < length(); ++i) {
    if (i != index && keys_[static_cast<std::size_t>(i)].time == key.time) return -1;
  }
  RemoveKey(index);
  return AddKey(key);
}

void AnimationCurve::RemoveKey(int index) {
  if (index < 0 || index >= length()) return;
  keys_.erase(keys_.begin() + index);
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
  // Stable, so among keys of equal time the first one given survives.
  std::stable_sort(keys.begin(), keys.end(), ByTime);
  keys.erase(
      std::unique(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time == b.time; }),
      keys.end());
  keys_ = std::move(keys);
}

void AnimationCurve::SmoothTangents(int index, float weight) {
  if (index < 0 || index >= length() || keys_.size() < 2) return;
  auto i = static_cast<std::size_t>(index);
  auto slope = [](const Keyframe& a, const Keyframe& b) { return (b.value - a.value) / (b.time - a.time); };
  // The slopes of the segments arriving at and leaving the key; an end key
  // has only one.
  float in = i > 0 ? slope(keys_[i - 1], keys_[i]) : slope(keys_[i], keys_[i + 1]);
  float out = i + 1 < keys_.size() ? slope(keys_[i], keys_[i + 1]) : in;
  float w = std::clamp(weight, -1.0f, 1.0f);
  // Weight 0 averages the slopes, 1 takes only the arriving one and -1 only the leaving one:
  // slopes 2 and 4 give 3, 2 and 4.
  keys_[i].inTangent = keys_[i].outTangent = ((1 + w) * in + (1 - w) * out) / 2;
}

}  // namespace engine
