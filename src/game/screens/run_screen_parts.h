#pragma once

#include "engine/core/math_types.h"

namespace engine::ui {
class Image;
class RectTransform;
}  // namespace engine::ui

namespace game {

/// Small pieces the run's screens share.
struct RunScreenParts {
  /// A round image of `diameter` at `at`, taking no touches.
  static engine::ui::Image* Disc(engine::ui::RectTransform& parent, float diameter, engine::Color color,
                                 engine::Vec2 at = engine::Vec2(0));
  /// The game's pause switch: through the profile when there is one.
  static void SetTimeScale(float scale);
};

}  // namespace game
