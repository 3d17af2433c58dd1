#pragma once

#include "engine/core/math_types.h"

namespace engine::ui {
class RectTransform;
}

namespace game {

/// The game's pictures drawn from shapes: the jelly blob mascot and the logo
/// (the blob beside the game's name), for the splash and the menus.
class GameLogo {
 public:
  /// A glossy jelly drop with two eyes, `size` canvas units wide, centred
  /// in `parent`.
  static engine::ui::RectTransform* BuildBlob(engine::ui::RectTransform& parent, float size,
                                              engine::Color color);
  /// The blob and the game's name side by side, centred in `parent`.
  static engine::ui::RectTransform* BuildLogo(engine::ui::RectTransform& parent);

  /// The liquid green of the mascot.
  static constexpr engine::Color kBlobGreen = engine::Color(0.361f, 0.796f, 0.306f);
};

}  // namespace game
