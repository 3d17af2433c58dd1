#pragma once

#include <functional>

#include "engine/core/math_types.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/singleton_behaviour.h"
#include "game/player/profile.h"

namespace engine::ui {
class RectTransform;
}  // namespace engine::ui

namespace game {

/// Flies drops of liquid between two points of a lab screen: the units the
/// creator machine pours and takes back. It sits on a full-screen layer over
/// the screen's content and draws only while drops fly. Flights run on real
/// time (they go on while the game is paused) and stop with the layer. The
/// first active one of the scene is the instance.
class StarCamera : public engine::SingletonBehaviour<StarCamera, engine::SingletonRules{
    .duplicate = engine::SingletonDuplicate::Keep, .search = engine::SingletonSearch::Active}> {
 public:
  static StarCamera* Instance() { return FindInstance(); }

  /// Seconds a drop flies.
  float shootingTime = 0.65f;
  /// How high the arc of a flight rises over its straight line, canvas units.
  float arcHeight = 150;
  /// Random sideways spread of the arc's top, canvas units.
  float spread = 40;
  /// Seconds a drop still counts as shooting after it has landed, while its
  /// splash shows.
  float settleTime = 1;

  /// Flies a drop of `color` from one world point to another after `delay`
  /// seconds; `onLanded` runs once when it arrives (not when the flight is
  /// stopped first).
  void ShootStar(engine::Vec3 from, engine::Vec3 to, fColors color, std::function<void()> onLanded,
                 float delay = 0);
  /// The shop switches the effect off while it covers the lab.
  void EnableEffect();
  void DisableEffect();
  /// Drops in the air or landed less than `settleTime` ago.
  int numberOfStarsCurrentlyShooting() const { return flying_; }

 protected:
  void OnAwake() override;

 private:
  engine::Routine Flight(engine::Vec2 from, engine::Vec2 to, engine::Color color, std::function<void()> onLanded,
                         float delay);
  engine::Routine Splash(engine::Vec2 at, engine::Color color);
  engine::Vec2 ToLayer(engine::Vec3 world) const;
  void ShowLayer();

  engine::Handle<engine::ui::RectTransform> layer_;
  int flying_ = 0;
  bool effectEnabled_ = true;
};

}  // namespace game
