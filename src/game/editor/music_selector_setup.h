#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace game {

class ScrollSnapList;

/// The level's music as a row of pages, one per configured song (under its
/// own name). The page shown is the level's music each time the selector
/// shows; turning to another song switches the music at once. It does not
/// count as a change to save.
class MusicSelectorSetup : public engine::Behaviour {
 public:
  /// For another song than the level's: it becomes the level's and plays.
  void OnPageChanged(int page);

  engine::Handle<ScrollSnapList> list;

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void BuildPages();

  bool built_ = false;
  engine::ScopedConnection pageChanged_;
};

}  // namespace game
