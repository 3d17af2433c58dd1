#pragma once

#include "game/editor/snap_selector_setup.h"

namespace game {

/// The level's background colour, one page per configured colour (its
/// swatch and its name in the player's language). Turning the page
/// recolours the level at once; it does not count as a change to save.
class ColorSelectorSetup : public SnapSelectorSetup {
 public:
  /// The level's colour becomes `page`.
  void OnPageChanged(int page) override;

 protected:
  bool BuildPages(ScrollSnapList& pages) override;
  int CurrentChoice() const override;
};

}  // namespace game
