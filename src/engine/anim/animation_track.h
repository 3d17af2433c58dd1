#pragma once

#include <concepts>
#include <functional>
#include <string>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/math_types.h"
#include "engine/core/transform.h"

namespace engine {

/// A track of an animation state: a value over the state's time, written to
/// one property of one object. The object is found by `path` from the
/// animator's object ("Panel/Title"; empty: the animator's object itself).
/// Tracks belong to a state of a controller; one track serves every animator
/// that plays the controller.
class AnimationTrack {
 public:
  explicit AnimationTrack(std::string path) : path_(std::move(path)) {}
  AnimationTrack(const AnimationTrack&) = delete;
  AnimationTrack& operator=(const AnimationTrack&) = delete;
  virtual ~AnimationTrack() = default;

  const std::string& path() const { return path_; }
  /// Whether a property has been bound (see PropertyTrack::Bind).
  virtual bool isBound() const = 0;
  /// Writes the value at `seconds` of state time to `target`'s property.
  /// False when `target` lacks the component the binding asks for. Called by
  /// the animator during its evaluation; a setter may not destroy `target`.
  virtual bool Apply(GameObject& target, float seconds) const = 0;
  /// Whether the value is the same at every time (none or one key, or keys
  /// that are all alike).
  virtual bool isConstant() const { return false; }
  /// Whether the binding writes the target's transform, whose changes an
  /// animator at rest watches for.
  virtual bool writesTransform() const { return false; }

 private:
  std::string path_;
};

/// A track of values of type T. Bind it to a setter before the controller is
/// played:
///   track.Bind<Image>([](Image& image, Color c) { image.SetColor(c); });
/// or to one of the ready-made Transform and active-flag bindings.
template <class T>
class PropertyTrack : public AnimationTrack {
 public:
  using Setter = std::function<bool(GameObject&, const T&)>;
  using AnimationTrack::AnimationTrack;

  /// The value at `seconds` of state time.
  virtual T Evaluate(float seconds) const = 0;
  /// False while the track has nothing to write (no keys).
  virtual bool HasValues() const = 0;

  /// Writes through `setter(C&, T)` to the first component of type C on the
  /// target object; an object without one is reported and skipped.
  template <class C, class F>
  PropertyTrack& Bind(F setter) {
    transformBinding_ = false;
    setter_ = [setter = std::move(setter)](GameObject& target, const T& value) {
      C* component = target.GetComponent<C>();
      if (!component) return false;
      setter(*component, value);
      return true;
    };
    return *this;
  }
  /// Writes through `setter(GameObject&, T)` to the target object itself.
  template <class F>
  PropertyTrack& BindObject(F setter) {
    transformBinding_ = false;
    setter_ = [setter = std::move(setter)](GameObject& target, const T& value) {
      setter(target, value);
      return true;
    };
    return *this;
  }

  /// The transform's local position; a Vec2 track keeps z.
  PropertyTrack& BindLocalPosition() requires std::same_as<T, Vec3> || std::same_as<T, Vec2> {
    BindObject(
        [](GameObject& go, const T& v) { go.transform().SetLocalPosition(Merge(go.transform().localPosition(), v)); });
    transformBinding_ = true;
    return *this;
  }
  /// The transform's local scale; a Vec2 track keeps z.
  PropertyTrack& BindLocalScale() requires std::same_as<T, Vec3> || std::same_as<T, Vec2> {
    BindObject([](GameObject& go, const T& v) { go.transform().SetLocalScale(Merge(go.transform().localScale(), v)); });
    transformBinding_ = true;
    return *this;
  }
  /// The transform's local rotation about z, in degrees.
  PropertyTrack& BindRotationZ() requires std::same_as<T, float> {
    BindObject([](GameObject& go, float degrees) {
      Vec3 e = go.transform().localEulerAngles();
      go.transform().SetLocalEulerAngles(Vec3(e.x, e.y, degrees));
    });
    transformBinding_ = true;
    return *this;
  }
  /// The object's own active flag (`GameObject::SetActive`).
  PropertyTrack& BindActive() requires std::same_as<T, bool> {
    return BindObject([](GameObject& go, bool active) {
      if (go.activeSelf() != active) go.SetActive(active);
    });
  }

  bool isBound() const override { return static_cast<bool>(setter_); }
  bool writesTransform() const override { return transformBinding_; }
  bool Apply(GameObject& target, float seconds) const override {
    if (!setter_ || !HasValues()) return true;
    return setter_(target, Evaluate(seconds));
  }

 private:
  // The new x and y (and z, from a Vec3) over the old vector.
  static Vec3 Merge(Vec3 old, const T& v) {
    if constexpr (std::same_as<T, Vec3>) {
      return v;
    } else {
      return Vec3(v.x, v.y, old.z);
    }
  }

  Setter setter_;
  bool transformBinding_ = false;
};

}  // namespace engine
