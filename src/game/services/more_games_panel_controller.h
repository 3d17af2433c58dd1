#pragma once

#include "engine/core/event.h"
#include "engine/core/singleton_behaviour.h"

namespace game {

/// The maker's cross-promotion panel. Only what the menus use so far. The
/// first to wake is the instance; a later one stays, unrecorded.
class MoreGamesPanelController : public engine::SingletonBehaviour<MoreGamesPanelController, engine::SingletonRules{
    .duplicate = engine::SingletonDuplicate::Keep}> {
 public:
  /// The recorded one, else the first in the loaded scenes; null when none.
  static MoreGamesPanelController* Instance() { return FindInstance(); }

  /// Raised at once when the panel hides.
  engine::Sink<> hidePanelEvent() { return engine::Sink(hidePanelEvent_); }

 private:
  engine::Event<> hidePanelEvent_;
};

}  // namespace game
