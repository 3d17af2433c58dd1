#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/math_types.h"
#include "engine/core/object.h"
#include "engine/ui/event_handlers.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace engine::ui {
class RectTransform;
}  // namespace engine::ui

namespace game {

class Switch;
/// Raised with the switch that was clicked.
using SwitchEvent = engine::Event<Switch&>;

/// An on/off control: shows `OnObject` while on and `OffObject` while off.
/// A click flips it and then raises `onSwitchClicked`; writing `isOn` from
/// code raises nothing.
class Switch : public engine::Behaviour, public engine::ui::IPointerClickHandler {
 public:
  /// A rounded switch in the game's look (a green "on" face with its knob
  /// right, a grey "off" face with its knob left) under `parent`, centred.
  static Switch* Build(engine::ui::RectTransform& parent, engine::Vec2 size, bool on);

  bool isOn() const { return _isActive; }
  void SetIsOn(bool on);
  /// Raised at once, from the click's event dispatch (before Update).
  engine::Sink<Switch&> onSwitchClicked() { return engine::Sink(_onSwitchClicked); }

  void OnPointerClick(engine::ui::PointerEventData& e) override;

  engine::Handle<engine::GameObject> OnObject;
  engine::Handle<engine::GameObject> OffObject;
  /// The state it starts in.
  bool _isActive = false;

 protected:
  void Awake() override;

 private:
  SwitchEvent _onSwitchClicked;
};

}  // namespace game
