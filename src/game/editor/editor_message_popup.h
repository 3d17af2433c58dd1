#pragma once

#include <functional>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace engine::ui {
class Button;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace game {

/// The editor's own message box over its screen: a text with a positive
/// button and, when there is something to decline, a negative one. The run's
/// screens are hidden while the editor shows, so it cannot use theirs.
class EditorMessagePopup : public engine::Behaviour {
 public:
  using OnButtonCallback = std::function<void()>;

  /// A hidden popup under `parent` (the editor's canvas), stretched over it.
  static EditorMessagePopup* Build(engine::ui::RectTransform& parent);

  /// Shows `text`; the negative button shows exactly when there is a
  /// positive callback (a question, not a notice).
  void Open(const std::string& text, OnButtonCallback positive = {}, OnButtonCallback negative = {});
  /// Hides the popup, then calls the positive callback for true, else the
  /// negative one, when it exists.
  void Close(bool result);
  bool isShown() const { return gameObject().activeSelf(); }
  std::string text() const;

  engine::Handle<engine::ui::Text> message;
  engine::Handle<engine::ui::Button> positiveButton;
  engine::Handle<engine::ui::Button> negativeButton;

 protected:
  void Awake() override;

 private:
  OnButtonCallback positive_;
  OnButtonCallback negative_;
  engine::ScopedConnection positiveClick_;
  engine::ScopedConnection negativeClick_;
};

}  // namespace game
