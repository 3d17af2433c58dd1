#pragma once

#include <memory>

namespace engine {
class Sprite;
}  // namespace engine

namespace game {

/// The pictures of what kills: dark and sharp, each with a warning colour,
/// painted on first use (the running engine's sprite registry keeps them).
class HazardSprites {
 public:
  /// The small saw's blade, or the big one's.
  static std::shared_ptr<engine::Sprite> SawBlade(bool big);
  /// The blob eater's pot (pivot at its foot), its plant (pivot at the stem's
  /// foot) and its blinking warning.
  static std::shared_ptr<engine::Sprite> EaterPot();
  static std::shared_ptr<engine::Sprite> EaterPlant();
  static std::shared_ptr<engine::Sprite> EaterWarning();
  /// A leaf of the burst when the plant is out.
  static std::shared_ptr<engine::Sprite> Leaf();
  /// The bear trap, open and snapped shut (pivot at its foot).
  static std::shared_ptr<engine::Sprite> BearTrapOpen();
  static std::shared_ptr<engine::Sprite> BearTrapShut();
  /// A spiked wheel.
  static std::shared_ptr<engine::Sprite> SpikedWheel();
};

}  // namespace game
