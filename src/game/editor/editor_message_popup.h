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
/// button, a negative one when there is something to decline and a video
/// button when a video is offered. The run's screens are hidden while the
/// editor shows, so it cannot use theirs.
class EditorMessagePopup : public engine::Behaviour {
 public:
  using OnButtonCallback = std::function<void()>;

  /// A hidden popup under `parent` (the editor's canvas), stretched over it.
  static EditorMessagePopup* Build(engine::ui::RectTransform& parent);

  /// Shows `text`, replacing what it showed. The negative button shows when
  /// there is a positive callback (a question, not a notice) or a video
  /// offer; the video button shows with a video offer, pressable only while
  /// the device reaches the internet. A bare video offer needs no OK.
  void Open(const std::string& text, OnButtonCallback positive = {}, OnButtonCallback negative = {},
            OnButtonCallback video = {});
  /// Hides the popup, then calls the positive callback for true, else the
  /// negative one, when it exists.
  void Close(bool result);
  bool isShown() const { return gameObject().activeSelf(); }
  std::string text() const;

  engine::Handle<engine::ui::Text> message;
  engine::Handle<engine::ui::Button> positiveButton;
  engine::Handle<engine::ui::Button> negativeButton;
  engine::Handle<engine::ui::Button> videoButton;

 protected:
  void Awake() override;
  /// The video button follows the connection while the popup shows.
  void Update() override;

 private:
  OnButtonCallback positive_;
  void OnVideo();
  void RefreshVideo();

  OnButtonCallback negative_;
  OnButtonCallback video_;
  engine::ScopedConnection positiveClick_;
  engine::ScopedConnection negativeClick_;
  engine::ScopedConnection videoClick_;
};

}  // namespace game
