#pragma once

#include "engine/core/behaviour.h"

namespace game {

/// Receives the pipe animation's end event; nothing listens for it.
class PipeAniamitonEnd : public engine::Behaviour {
 public:
  void PrintEvent(int) {}
};

}  // namespace game
