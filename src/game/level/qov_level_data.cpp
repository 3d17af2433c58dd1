/*
 * Stores the background colour index, passes its looked-up colour to the listeners, and zeroes the
 * item counters.
 */
#include "game/level/qov_level_data.h"

#include "engine/core/log.h"

namespace game {

void QOVLevelData::SetColor(std::int32_t value) {
  if (value == _color) return;
  _color = value;
  // The index is already stored here, so without listeners both the lookup and its warning are
  // skipped.
  if (onColorChanged_.IsEmpty()) return;
  auto colour = colorLookup ? colorLookup(value) : std::nullopt;
  if (!colour) {
    engine::Log::Warning("Level colour ", value, " is not a configured background colour");
    return;
  }
  onColorChanged_.Raise(*colour);
}

void QOVLevelData::ResetData() {
  numberOfPlatfroms = numberOfGreenVials = numberOfBlueVials = numberOfRedVials = numberOfPinkVials = 0;
  numberOfCoins = numberOfRecipeSnippets = numberOfBlueprint = 0;
}

}  // namespace game
