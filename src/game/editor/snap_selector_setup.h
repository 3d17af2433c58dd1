#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace game {

class ScrollSnapList;

/// A choice of the level's shown as a row of snapping pages: the pages are
/// made once, at the first frame; each time the selector shows, the page of
/// the level's current choice is shown, and while it shows the player's
/// page turns go to OnPageChanged.
class SnapSelectorSetup : public engine::Behaviour {
 public:
  /// The player turned to `page`.
  virtual void OnPageChanged(int page) = 0;

  engine::Handle<ScrollSnapList> list;

 protected:
  /// One page per choice, in order; false when the choices are not there.
  virtual bool BuildPages(ScrollSnapList& pages) = 0;
  /// The level's choice now, a page index.
  virtual int CurrentChoice() const = 0;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool built_ = false;
  engine::ScopedConnection pageChanged_;
};

}  // namespace game
