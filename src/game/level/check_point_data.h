#pragma once

#include <vector>

namespace game {

/// The run as it stood at the last checkpoint passed: what a continue puts
/// back. One per level scene, owned by the game state controller and
/// overwritten at every checkpoint. It keeps no blueprint count: a continue
/// leaves the run's blueprint counter as it is.
struct CheckPointData {
  int numberOfplatforms = 0;
  int numberOfCandies = 0;
  int DNA = 0;
  int vial1 = 0;
  int vial2 = 0;
  int vial3 = 0;
  int vial4 = 0;
  bool gravityInversed = false;
  bool jetpack = false;
  int checkPointID = -1;
  /// The blob was running left when it passed.
  bool isInversedCheckPoint = false;
  /// Seconds of the run when it passed.
  float levelTimeWhenDiscovered = 0;
  /// Every checkpoint passed since the last restart from the beginning.
  std::vector<int> alreadyActivatedCheckPointIDs;
  std::vector<int> alreadyReleasedCharacterIDs;
  std::vector<int> switchedLaserTraps;
  bool videoRestart = false;
};

}  // namespace game
