#pragma once

#include <random>

#include "engine/core/behaviour.h"
#include "engine/core/math_types.h"
#include "engine/core/object.h"

namespace engine::ui {
class Image;
class RectTransform;
}  // namespace engine::ui

namespace game {

struct Recipe;

/// The moods a menu blob shows.
enum class MenuBlobMood { Idle = 0, Happy = 1, Sad = 2 };

/// A blob of the menus: a glossy jelly drop in its recipe's colours, with
/// eyes that blink and look ahead, breathing while idle, bouncing when happy
/// and drooping when sad. The motion runs on real time, so it goes on while
/// the game is paused.
class MenuBlobFigure : public engine::Behaviour {
 public:
  /// How far below its middle a figure's foot is, as a share of its size.
  static constexpr float kFootDrop = 0.45f;

  /// A figure `size` units wide, centred in `parent`, in the colours of
  /// `recipe`'s liquids.
  static MenuBlobFigure* Create(engine::ui::RectTransform& parent, const Recipe& recipe, float size);
  /// The body colour of a recipe: its first liquid, with a touch of the second.
  static engine::Color BodyColor(const Recipe& recipe);

  void ChangeState(MenuBlobMood state);
  MenuBlobMood state() const { return state_; }

  engine::Handle<engine::ui::RectTransform> body;
  engine::Handle<engine::ui::RectTransform> eyes;
  engine::Handle<engine::ui::RectTransform> lids;

 protected:
  void Update() override;

 private:
  MenuBlobMood state_ = MenuBlobMood::Idle;
  float time_ = 0;
  float nextBlink_ = 2.6f;
  float blinkLeft_ = 0;
  // Seeded, so that headless runs blink alike.
  std::mt19937 random_{17};
};

}  // namespace game
