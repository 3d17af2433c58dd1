#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace game {

class ScrollSnapList;

/// The level's background colour as a row of pages, one per configured
/// colour (its swatch and its name in the player's language). The page
/// shown is the level's colour each time the selector shows; turning the
/// page recolours the level at once. It does not count as a change to save.
class ColorSelectorSetup : public engine::Behaviour {
 public:
  /// The level's colour becomes `page`.
  void OnPageChanged(int page);

  engine::Handle<ScrollSnapList> list;

 protected:
  /// Makes one page per configured colour.
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void BuildPages();

  bool built_ = false;
  engine::ScopedConnection pageChanged_;
};

}  // namespace game
