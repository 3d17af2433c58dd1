#pragma once

#include "engine/core/event.h"
#include "engine/ui/selectable.h"

namespace engine::ui {

class ToggleGroup;

/// An on/off control: a tap flips it (in a group: turns it on and the others
/// off). `graphic` (the check mark) shows exactly while it is on.
class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
 public:
  Handle<Graphic> graphic;
  /// Raised at once with the new value when it changes: from a tap (in the
  /// event system's pass, before Update), from `SetIsOn`, or when its group
  /// turns it off for another.
  Sink<bool> onValueChanged() { return Sink(onValueChanged_); }

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on) { Set(on, true); }
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }
  ToggleGroup* group() const;
  /// Joins `group` (null: leaves its group).
  void SetGroup(ToggleGroup* group);

  void OnPointerClick(PointerEventData& e) override;
  void OnSubmit(BaseEventData& e) override;

 protected:
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void ShowGraphic();
  void Flip();

  bool isOn_ = false;
  Handle<ToggleGroup> group_;
  Event<bool> onValueChanged_;
};

}  // namespace engine::ui
