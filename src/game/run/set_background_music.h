#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "game/foundation/custom_clip.h"

namespace game {

/// Plays the level's music loop from the first run start after it is
/// enabled: built-in levels take the loops in turn by their number, own and
/// downloaded levels the loop their `music` field names. Restarts in place
/// keep the music playing.
class SetBackgroundMusic : public engine::Behaviour {
 public:
  /// The loop of a level among `count` loops: a built-in level (number 1 or
  /// more) takes number modulo count, any other level its music field,
  /// kept within the list. -1 when there are no loops.
  static int MusicIndex(int levelNumber, int music, int count);

  /// The run-start handler: picks and plays the loop, hands its source to
  /// the spectrum analyser when it starts one, and then stops listening.
  void GameStarted();

  CustomClip bgClip;
  int index = 0;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::ScopedConnection starting_;
};

}  // namespace game
