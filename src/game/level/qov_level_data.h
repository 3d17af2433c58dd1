#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/event.h"
#include "engine/core/math_types.h"
#include "game/foundation/screen_ids.h"

namespace game {

/// The record of the level on screen, owned by the level manager. Music and
/// colour travel in the level file; the counters are recounted by every
/// build of the level's items.
class QOVLevelData {
 public:
  /// The colour of a background colour index; nothing for an index the
  /// configuration does not have. Set by whoever owns the configured colours.
  using ColorLookup = std::function<std::optional<engine::Color>(int)>;

  std::string levelName;
  /// -1 for own and downloaded levels.
  std::int32_t levelNumber = -1;
  std::int32_t worldIndex = -1;
  std::string author;
  std::int32_t music = 0;

  std::int32_t numberOfPlatfroms = 0;
  std::int32_t numberOfGreenVials = 0;
  std::int32_t numberOfBlueVials = 0;
  std::int32_t numberOfRedVials = 0;
  std::int32_t numberOfPinkVials = 0;
  std::int32_t numberOfCoins = 0;
  std::int32_t numberOfRecipeSnippets = 0;
  std::int32_t numberOfBlueprint = 0;

  /// The screen id to return to after the level.
  std::string backPanel = ScreenIds::kLevelSelectorPanel;

  /// Raised at once by SetColor, in its caller's phase, when the index
  /// changes and has a colour.
  engine::Sink<engine::Color> onColorChanged() { return engine::Sink(onColorChanged_); }
  ColorLookup colorLookup;

  std::int32_t color() const { return _color; }
  /// Stores a different index and then tells the listeners its colour; the
  /// same index does nothing.
  void SetColor(std::int32_t value);
  /// Zeroes the eight counters.
  void ResetData();

 private:
  std::int32_t _color = 0;
  engine::Event<engine::Color> onColorChanged_;
};

}  // namespace game
