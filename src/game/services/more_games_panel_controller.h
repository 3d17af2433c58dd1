#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/event.h"

namespace game {

/// The maker's cross-promotion panel. Only what the menus use so far.
class MoreGamesPanelController : public engine::Behaviour {
 public:
  /// The recorded one, else the first in the loaded scenes; null when none.
  static MoreGamesPanelController* Instance();

  /// Raised at once when the panel hides.
  engine::Sink<> hidePanelEvent() { return engine::Sink(hidePanelEvent_); }

 protected:
  void Awake() override;

 private:
  engine::Event<> hidePanelEvent_;
};

}  // namespace game
