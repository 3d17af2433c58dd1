#pragma once

#include <memory>

#include "engine/core/math_types.h"

namespace engine {
class Sprite;
}  // namespace engine

namespace game {

/// The pictures of the shop and the settings, drawn from shapes on first use
/// (anti-aliased, with a darker outline, a highlight on the upper side and a
/// soft shadow below) and kept under "icons/<name>" for the engine's run.
class MenuIcons {
 public:
  enum class Icon {
    Coin,
    Token,
    Dna,
    Video,
    Lock,
    Recipe,
    Gift,
    Star,
    // White symbols for the settings' round badges.
    Music,
    Sound,
    Language,
    Cloud,
    Reset,
    Shield,
    Close,
    Back,
  };

  static std::shared_ptr<engine::Sprite> Get(Icon icon);
  /// A drop of one liquid (ids 1 to 5) in its colour, made at the first
  /// call for that id.
  static std::shared_ptr<engine::Sprite> Drop(int liquid, engine::Color color);
};

}  // namespace game
