#pragma once

#include <string_view>

namespace game {

/// The word check of the texts the player types (names of levels and the
/// nickname). The menus hold the word list and stand above these screens;
/// their controller implements this and the screens find it in the scene.
class ITypedTextCheck {
 public:
  virtual ~ITypedTextCheck() = default;
  /// False when the text holds a word the game does not show.
  virtual bool CheckStringValid(std::string_view content) const = 0;
};

}  // namespace game
