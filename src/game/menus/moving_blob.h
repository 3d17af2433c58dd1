#pragma once

#include <functional>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class Animator;
}  // namespace engine

namespace engine::ui {
class RectTransform;
}  // namespace engine::ui

namespace game {

class LevelButton;
class MenuBlobFigure;

/// The level map's blob: the selected glass's blob standing on the last
/// played level. To start a level it dives into its tube and pops out of the
/// chosen one.
class MovingBlob : public engine::Behaviour {
 public:
  static constexpr const char* JumpInTubeAnimationName = "JumpInTube";
  static constexpr const char* JumpOutTubeAnimationName = "JumpOutTube";

  /// The blob under the map's content, with its animations.
  static MovingBlob* Build(engine::ui::RectTransform& parent);

  engine::Handle<engine::Animator> anim;
  /// Marks where the figure goes; hidden once a figure is made.
  engine::Handle<engine::ui::RectTransform> sampleChar;
  engine::Handle<MenuBlobFigure> initializedChar;
  engine::Handle<LevelButton> currentlyOnThisButton;

  /// A fresh figure of the selected glass on `defaultButton`, placed once
  /// the map has been laid out; hidden when there is no button.
  void Initialize(LevelButton* defaultButton);
  /// Into the current tube, out of `to`'s; then `callback`. Closing the map
  /// during the travel ends it without the callback.
  void Travel(LevelButton* to, std::function<void()> callback);
  /// Stands the blob on a button at once.
  void PlaceOn(LevelButton& button);

 private:
  engine::Routine PlaceWhenLaidOut(engine::Handle<LevelButton> button);
  engine::Routine Journey(engine::Handle<LevelButton> to, std::function<void()> callback);
  engine::Routine PlayToEnd(const char* state);
  engine::Handle<engine::ui::RectTransform> jumper_;
};

}  // namespace game
