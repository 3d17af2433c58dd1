#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation_curve.h"
#include "engine/anim/animator_transition.h"
#include "engine/anim/curve_track.h"
#include "engine/anim/keyframe_track.h"

namespace engine {

class Animator;

/// A call at a time of a state (seconds of state time), once per pass of a
/// loop. The animator runs `callback` (when set) and then raises its
/// `animationEvent` with this event, during its evaluation, before the
/// state's transitions are checked. An event at the time a state is entered
/// at runs in the first evaluation after the entry. A callback may play,
/// set parameters, switch the animator off or destroy objects; when it
/// changes the state, the rest of the old state's events do not run.
struct AnimationEvent {
  float time = 0;
  std::string name;
  std::function<void(Animator&)> callback;
};

/// A state of an animation layer: `length` seconds of tracks, played at
/// `speed`, once or in a loop, with events and the transitions that leave it.
class AnimatorState {
 public:
  AnimatorState(std::string name, float length, bool loop) : length(length), loop(loop), name_(std::move(name)) {}
  AnimatorState(const AnimatorState&) = delete;
  AnimatorState& operator=(const AnimatorState&) = delete;

  const std::string& name() const { return name_; }

  /// A key-frame track of the object at `path` (see AnimationTrack); bind it
  /// before the controller plays.
  template <class T>
  KeyframeTrack<T>& AddTrack(std::string path = {}) {
    auto track = std::make_unique<KeyframeTrack<T>>(std::move(path));
    auto& raw = *track;
    tracks_.push_back(std::move(track));
    return raw;
  }
  /// A float track following `curve`.
  CurveTrack& AddCurveTrack(std::string path, AnimationCurve curve);
  /// An event at `time` seconds of state time. Events at one time run in the
  /// order they were added.
  AnimatorState& AddEvent(float time, std::string name, std::function<void(Animator&)> callback = {});
  /// A transition out of this state; checked in the order added.
  AnimatorTransition& AddTransition(std::string destination);

  const std::vector<std::unique_ptr<AnimationTrack>>& tracks() const { return tracks_; }
  /// In time order.
  const std::vector<AnimationEvent>& events() const { return events_; }
  const std::deque<AnimatorTransition>& transitions() const { return transitions_; }

  /// Seconds of one pass at speed 1.
  float length = 1;
  bool loop = false;
  /// Multiplies the animator's speed in this state; 0 holds it.
  float speed = 1;

 private:
  std::string name_;
  std::vector<std::unique_ptr<AnimationTrack>> tracks_;
  std::vector<AnimationEvent> events_;
  std::deque<AnimatorTransition> transitions_;  // a deque keeps references from AddTransition valid
};

}  // namespace engine
