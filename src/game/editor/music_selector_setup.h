#pragma once

#include "game/editor/snap_selector_setup.h"

namespace game {

/// The level's music, one page per configured song under its own name.
/// Turning to another song switches the music at once; it does not count
/// as a change to save.
class MusicSelectorSetup : public SnapSelectorSetup {
 public:
  /// For another song than the level's: it becomes the level's and plays.
  void OnPageChanged(int page) override;

 protected:
  bool BuildPages(ScrollSnapList& pages) override;
  int CurrentChoice() const override;
};

}  // namespace game
