#pragma once

#include "engine/core/behaviour.h"
#include "game/foundation/custom_clip.h"

namespace game {

/// A trigger zone of a level that starts or stops a loop when anything
/// enters it. The loop's id is the name of the record's clip, so a start
/// zone and a stop zone with the same single-clip record pair up.
class StartOrStopAudioLoop : public engine::Behaviour {
 public:
  enum class LoopFunction : int { Start = 0, Stop = 1 };

  CustomClip loopClip;
  LoopFunction loopFunction = LoopFunction::Start;

 protected:
  void OnTriggerEnter2D(engine::Collider2D& other) override;
};

}  // namespace game
