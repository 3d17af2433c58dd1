#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/foundation/value_table.h"

namespace game {

class GuiButton;

/// What a screen receives when it opens: a table of named values, or none.
/// Shared, so that a queued request keeps the very table it was made with.
using GuiMessages = std::shared_ptr<const ValueTable>;

/// The base of every panel and popup. A screen is loaded once per scene by
/// the panel manager, then only activated and deactivated. Its life: loaded
/// and inactive; opening (active, `runningAnimation`, buttons off); open
/// (buttons on); closing (`runningAnimation`, buttons off); closed (inactive).
/// Main thread; the open and close sequences run on the screen itself.
class GuiPanel : public engine::Behaviour {
 public:
  enum class PanelType { NormalPanel = 0, PopupPanel = 1 };

  /// Raised with the id when the open sequence has finished: in the
  /// end-of-frame routine phase of the frame in which the animation ended
  /// (at once, inside `OnOpened`, for an animation that ends as it starts).
  engine::Sink<const std::string&> onOpened() { return engine::Sink(onOpened_); }
  /// Raised with the id when the close sequence has finished, just before the
  /// object is deactivated; in the same phase as onOpened.
  engine::Sink<const std::string&> onWillClosed() { return engine::Sink(onWillClosed_); }
  /// Raised at once by `NotifyAnimationEnded`, when an open or close
  /// animation is over.
  engine::Sink<> onAnmationEnded() { return engine::Sink(onAnmationEnded_); }
  /// Raised at once by `NotifyButtonClicked`, on every click of one of the
  /// screen's buttons (the event system's pass, before Update), before the
  /// button's own function runs.
  engine::Sink<> onClickedButton() { return engine::Sink(onClickedButton_); }

  PanelType type = PanelType::NormalPanel;
  /// A panel being replaced finishes its close animation before the next
  /// panel opens.
  bool waitingForClosedAnimation = true;
  std::vector<engine::Handle<GuiButton>> buttons;
  /// The screen id, set by the manager when it loads the screen.
  std::string id;
  bool runningAnimation = false;

  /// Collects the screen's active buttons and wires its own callbacks; the
  /// manager calls it once, when it loads the screen.
  virtual void Init();
  /// The screen's entry point, one frame after activation; `messages` may be
  /// null. Overrides read their keys and must call this base, which turns
  /// the buttons off and starts the open sequence.
  virtual void OnOpened(const GuiMessages& messages);
  /// True when the screen handled the back key itself.
  virtual bool OnBackButtonPressed() { return false; }
  virtual engine::Routine OpenThis();
  /// Must end with a call of `NotifyAnimationEnded`.
  virtual void StartOpenedAnimation() = 0;
  /// Runs when the close sequence has finished, before the manager hears it.
  virtual void OnWillClosed(const std::string& screenId) {}
  virtual engine::Routine CloseThis();
  virtual void StartClosedAnimation() = 0;

  /// Turns the buttons off and, when the object is active, starts the close
  /// sequence.
  void Close();
  /// Every button back to its default interactable state.
  void ActiveButtons();
  void DeactiveButtons();

  /// The open or close animation is over: raises `onAnmationEnded`. Called
  /// by the animation code (the screen's own, the camera transition).
  void NotifyAnimationEnded() { onAnmationEnded_.Raise(); }
  /// One of the screen's buttons was clicked: raises `onClickedButton`.
  /// Called by the buttons.
  void NotifyButtonClicked() { onClickedButton_.Raise(); }

 private:
  engine::Routine WaitForAnimation();
  void OnAnmationEnded() { runningAnimation = false; }

  engine::Event<const std::string&> onOpened_;
  engine::Event<const std::string&> onWillClosed_;
  engine::Event<> onAnmationEnded_;
  engine::Event<> onClickedButton_;
  engine::ScopedConnection willClosed_;
  engine::ScopedConnection animationEnded_;

  // An open stops a close still under way, and the other way round, so the
  // later request wins instead of both ending on one animation.
  engine::RoutineHandle openSequence_;
  engine::RoutineHandle closeSequence_;
};

}  // namespace game
