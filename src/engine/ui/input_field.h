#pragma once

#include <string>

#include "engine/core/event.h"
#include "engine/ui/selectable.h"

namespace engine::ui {

class Text;

/// A one-line text box. A tap selects it and starts SDL's text input; while
/// it is focused, typed text (Input::inputString) goes in at the caret,
/// Backspace, Delete, Left and Right edit, and Return submits and ends the
/// edit. `characterLimit` counts characters, not bytes.
class InputField : public Selectable, public IUpdateSelectedHandler, public IPointerClickHandler {
 public:
  /// Shows the text; rich text is switched off on it so that typed tags show.
  Handle<Text> textComponent;
  /// Shown while the text is empty.
  Handle<Graphic> placeholder;
  /// 0: no limit.
  int characterLimit = 0;
  Color caretColor = Color(0.2f, 0.2f, 0.25f, 1);
  /// Canvas units.
  float caretWidth = 3;
  /// Blinks per second.
  float caretBlinkRate = 0.85f;

  /// Raised at once after each change of the text: from typing (in the event
  /// system's pass, before Update) or from `SetText`.
  Sink<const std::string&> onValueChanged() { return Sink(onValueChanged_); }
  /// Raised at once when an edit ends (Return, a tap elsewhere, deactivation).
  Sink<const std::string&> onEndEdit() { return Sink(onEndEdit_); }
  /// Raised at once when Return is pressed (in the event system's pass),
  /// before onEndEdit.
  Sink<const std::string&> onSubmit() { return Sink(onSubmit_); }

  const std::string& text() const { return text_; }
  /// Cut to the character limit; raises onValueChanged when it changed.
  void SetText(std::string text);
  void SetTextWithoutNotify(std::string text);
  bool isFocused() const { return focused_; }
  /// The caret's place, in characters from the start.
  int caretPosition() const { return caret_; }
  void SetCaretPosition(int position);
  /// Whether the blinking caret shows now (focused, in the "on" half).
  bool caretVisible() const;
  void ActivateInputField();
  void DeactivateInputField();

  void OnUpdateSelected(BaseEventData& e) override;
  void OnPointerClick(PointerEventData& e) override;
  void OnSelect(BaseEventData& e) override;
  void OnDeselect(BaseEventData& e) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Assign(std::string text, bool notify);
  void Insert(const std::string& typed);
  int Length() const;
  void UpdateView();

  std::string text_;
  int caret_ = 0;
  bool focused_ = false;
  double blinkStart_ = 0;
  Event<const std::string&> onValueChanged_;
  Event<const std::string&> onEndEdit_;
  Event<const std::string&> onSubmit_;
};

}  // namespace engine::ui
