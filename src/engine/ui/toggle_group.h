#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine::ui {

class Toggle;

/// Keeps at most one of its toggles on (exactly one unless
/// `allowSwitchOff`): turning one on turns the others off.
class ToggleGroup : public Behaviour {
 public:
  bool allowSwitchOff = false;

  void RegisterToggle(Toggle* toggle);
  void UnregisterToggle(Toggle* toggle);
  /// Turns every other toggle off (raising their value events when `notify`).
  void NotifyToggleOn(Toggle* toggle, bool notify = true);
  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  /// Turns every toggle off, even when switching off is not allowed.
  void SetAllTogglesOff(bool notify = true);

 protected:
  /// Makes the state valid: one toggle on unless switching off is allowed.
  void Start() override;

 private:
  std::vector<Handle<Toggle>> toggles_;
};

}  // namespace engine::ui
