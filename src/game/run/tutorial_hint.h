#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "game/run/tutorial_controller.h"

namespace engine {
class GameObject;
namespace ui {
class Image;
class RectTransform;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

/// The hand hint of the in-level tutorial: a speech bubble with the words
/// and a glove pressing on a ring, low in the middle of the screen, over the
/// level and its HUD. It moves on real time, since it shows while the game
/// is held. Nothing of it takes touches: the tap it asks for reaches the blob.
class TutorialHint : public engine::Behaviour, public ITutorialHints {
 public:
  static constexpr const char* kTapKey = "ID_TUTORIAL_TAP";
  static constexpr const char* kHoldKey = "ID_TUTORIAL_HOLD";
  /// Over the level's screens.
  static constexpr int kSortingOrder = 80;

  /// Builds the hint (hidden) under `parent`; returns its object.
  static engine::GameObject* Build(engine::GameObject& parent);

  void ShowTutorial(bool tap) override;
  void HideTutorial() override;
  void ChangeColorHand(int flag, float time) override;
  bool IsTutorialActive() const override { return shown_; }
  bool showsTap() const { return tap_; }

  engine::Handle<engine::ui::RectTransform> hand;
  engine::Handle<engine::ui::Image> glove;
  engine::Handle<engine::ui::Image> ring;
  engine::Handle<engine::ui::Text> words;
  engine::Handle<engine::ui::Image> bubble;
  engine::Handle<engine::GameObject> content;

 protected:
  void Update() override;

 private:
  float clock_ = 0;
  bool shown_ = false;
  bool tap_ = true;
};

}  // namespace game
