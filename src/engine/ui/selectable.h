#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/math_types.h"
#include "engine/core/object.h"
#include "engine/ui/event_handlers.h"

namespace engine::ui {

class Graphic;

/// The colours of a control's states, multiplied over its target graphic.
struct ColorBlock {
  Color normalColor = Color(1, 1, 1, 1);
  Color highlightedColor = Color(0.96f, 0.96f, 0.96f, 1);
  Color pressedColor = Color(0.78f, 0.78f, 0.78f, 1);
  Color selectedColor = Color(1, 1, 1, 1);
  Color disabledColor = Color(0.78f, 0.78f, 0.78f, 0.5f);
  float colorMultiplier = 1;
  /// Seconds of real time a change of state fades over.
  float fadeDuration = 0.1f;
};

/// The base of the controls the player presses: it tracks hover, press and
/// selection and tints its target graphic by state. It takes input only while
/// `IsInteractable()`: its own flag and every canvas group above allow it.
class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  enum class Transition { None, ColorTint };
  enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  Handle<Graphic> targetGraphic;

  bool interactable() const { return interactable_; }
  /// Takes effect at once on the tint.
  void SetInteractable(bool on);
  /// Its own flag and every enabled canvas group above it allow input.
  bool IsInteractable() const;
  SelectionState currentSelectionState() const { return state_; }
  bool isPointerDown() const { return isPointerDown_; }

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;
  void OnSelect(BaseEventData& e) override;
  void OnDeselect(BaseEventData& e) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  /// Re-evaluates the state and tints the target graphic (at once, or with
  /// the fade).
  void RefreshState(bool instant);

 private:
  SelectionState ComputeState() const;
  Handle<Graphic> tinted_;  // the graphic the current tint was put on
  bool interactable_ = true;
  bool isPointerInside_ = false;
  bool isPointerDown_ = false;
  bool hasSelection_ = false;
  SelectionState state_ = SelectionState::Normal;
};

}  // namespace engine::ui
