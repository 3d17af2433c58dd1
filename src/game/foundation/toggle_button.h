#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/ui/event_handlers.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

/// A button with numbered visual states; each click or submit moves it to
/// the next state (after the last back to 0) and reports the new state.
class ToggleButton : public engine::Behaviour,
                     public engine::ui::IPointerClickHandler,
                     public engine::ui::ISubmitHandler {
 public:
  /// The objects shown in one state.
  struct ToggleButtonState {
    std::vector<engine::Handle<engine::GameObject>> graphics;
  };

  /// Sets the state (also as the start state, so the first frame keeps it)
  /// and its graphics without raising `onToggle`, and makes it interactable.
  void Initialize(std::int32_t startState);
  void SetInteractable(bool interactable);
  bool interactable() const { return interactable_; }
  std::int32_t currentState() const { return currentState_; }

  void OnPointerClick(engine::ui::PointerEventData& e) override;
  void OnSubmit(engine::ui::BaseEventData& e) override;

  /// Initialise from `startState` in the first frame.
  bool autoInitialize = true;
  std::int32_t startState = 0;
  std::int32_t numberOfStates = 2;
  /// At least `numberOfStates` long.
  std::vector<ToggleButtonState> states;
  /// Shown while not interactable.
  ToggleButtonState deactivated;
  /// Raised at once after a click or submit, with the new state, before the
  /// new state's graphics show.
  std::function<void(std::int32_t)> onToggle = [](std::int32_t) {};

 protected:
  void Start() override;

 private:
  void ShowState(std::int32_t state);
  void ShowInteractable(bool interactable);
  void Toggle();

  std::int32_t currentState_ = 0;
  bool interactable_ = false;
};

}  // namespace game
