/*
 * Adds curve tracks, time-sorted events and outgoing transitions to a state.
 */
#include "engine/anim/animator_state.h"

#include <algorithm>

namespace engine {

CurveTrack& AnimatorState::AddCurveTrack(std::string path, AnimationCurve curve) {
  auto track = std::make_unique<CurveTrack>(std::move(path), std::move(curve));
  // Taken before the move below leaves `track` null.
  auto& raw = *track;
  tracks_.push_back(std::move(track));
  return raw;
}

AnimatorState& AnimatorState::AddEvent(float time, std::string name, std::function<void(Animator&)> callback) {
  // upper_bound lands behind equal times: with events at 0.1 and 0.2, another at 0.2 goes in at
  // index 2.
  auto at = std::upper_bound(events_.begin(), events_.end(), time,
                             [](float t, const AnimationEvent& e) { return t < e.time; });
  events_.insert(at, AnimationEvent{time, std::move(name), std::move(callback)});
  return *this;
}

AnimatorTransition& AnimatorState::AddTransition(std::string destination) {
  return transitions_.emplace_back(std::move(destination));
}

}  // namespace engine
