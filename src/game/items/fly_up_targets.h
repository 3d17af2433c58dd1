#pragma once

#include "engine/core/behaviour.h"

namespace game {

/// Which HUD counter a collected item's picture flies to.
enum class FlyUpTypes { Coin = 0, Vial1 = 1, Vial2 = 2, Vial3 = 3, Vial4 = 4, DNA = 5 };

/// Marks a HUD counter as the place where flights of its type end.
class FlyUpTargets : public engine::Behaviour {
 public:
  FlyUpTypes type = FlyUpTypes::Coin;
};

}  // namespace game
