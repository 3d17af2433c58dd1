#pragma once

#include <functional>

#include "engine/anim/animation_curve.h"
#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/math_types.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class Animator;
}  // namespace engine

namespace engine::ui {
class Button;
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace game {

class MenuBlobFigure;

enum class LevelPackState { Locked = 0, Unlocked = 1 };

/// A marker where the world selector's blob rests or passes, with the depth
/// it pretends to have: 5 keeps the blob's size, deeper shrinks it.
class WorldSelectBlobPosition : public engine::Behaviour {
 public:
  static constexpr float kNeutralDepth = 5;

  float fakeZ = kNeutralDepth;
  engine::Handle<engine::ui::RectTransform> rTransform;

  engine::Vec3 position() const;
  /// The blob's scale at this marker for a blob of scale `s0` at depth 5.
  /// A depth of 0 or less has no depth: the scale stays.
  float ScaleAt(float s0) const;

 protected:
  void Awake() override;
};

/// One world on the world selector: its picture, its stars out of its
/// maximum and the total stars that open it. An open world takes the tap
/// that sends the blob to it.
class WorldButton : public engine::Behaviour {
 public:
  static constexpr const char* kLockedParameter = "Locked";

  /// World `mapID`'s button under `parent`, opened by `targetStars` stars.
  static WorldButton* Build(engine::ui::RectTransform& parent, int mapID, int targetStars);

  engine::Handle<engine::ui::Text> collectedStars;
  engine::Handle<engine::ui::Text> requiedStarts;
  engine::Handle<engine::ui::Text> worldName;
  int targetStars = 0;
  int mapID = 0;
  engine::Handle<engine::Animator> animator;
  LevelPackState state = LevelPackState::Locked;
  engine::Handle<WorldSelectBlobPosition> blobIdlePosition;
  engine::Handle<WorldSelectBlobPosition> blobExitJumpPosition;
  engine::Handle<WorldSelectBlobPosition> blobExitJumpPosition2;
  engine::Handle<engine::ui::Button> button;

  /// Open once every world's stars together reach the target.
  void SetState();
  /// The tap: the blob travels here, then the world's level map opens.
  void OpenPack();
  void OpenPanelAfterTransitionFinished();

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  engine::ScopedConnection clicked_;
};

/// The world selector's blob: it stands on the world played last and jumps
/// out of one world's picture into another's along a curve, shrinking and
/// fading with the markers' depth.
class MovingBlobWorldSelect : public engine::Behaviour {
 public:
  static constexpr const char* JumpingAnimation = "Jump";

  static MovingBlobWorldSelect* Build(engine::ui::RectTransform& parent);

  engine::Handle<engine::Animator> anim;
  engine::Handle<engine::ui::RectTransform> sampleChar;
  engine::Handle<MenuBlobFigure> initializedChar;
  engine::Handle<engine::ui::CanvasGroup> cGroup;
  /// Progress along each hop over the hop's time, 0..1 to 0..1.
  engine::AnimationCurve positionCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
  engine::Handle<WorldButton> currentlyOnThisButton;
  engine::Handle<WorldSelectBlobPosition> currentTargetPosition;
  bool travelling = false;

  void Initialize(WorldButton* defaultButton);
  /// Jumps to `to`, then runs `callback`. Closing the selector during the
  /// travel ends it without the callback.
  void Travel(WorldButton* to, std::function<void()> callback);

 protected:
  void Update() override;

 private:
  engine::Routine PlaceNextFrame(engine::Handle<WorldButton> button);
  engine::Routine Journey(engine::Handle<WorldButton> to, std::function<void()> callback);
  engine::Routine Hop(engine::Handle<WorldSelectBlobPosition> from, engine::Handle<WorldSelectBlobPosition> to,
                      float fromScale, float toScale, float length, int fade);
  /// Plays the jump from its start and measures it.
  float PlayJump();
  void MoveTo(engine::Vec3 world);
  void SetScale(float scale);
  void SetAlpha(float alpha);
};

}  // namespace game
