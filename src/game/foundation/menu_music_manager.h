#pragma once

#include "engine/core/behaviour.h"

namespace game {

/// Starts the menu music in the menu scene's first frame and hands its
/// source to the scene's spectrum analyser.
class MenuMusicManager : public engine::Behaviour {
 protected:
  void Start() override;
};

}  // namespace game
