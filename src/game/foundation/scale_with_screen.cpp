/*
 * Multiplies its object's scale by screen aspect over design aspect: 2400x1080 against 1920x1080
 * gives 2.222 / 1.778 = 1.25. A height of zero changes nothing.
 */
#include "game/foundation/scale_with_screen.h"

#include "engine/core/game_object.h"
#include "engine/platform/application.h"

namespace game {

void ScaleWithScreen::Awake() {
  if (referenceScreen.y <= 0 || engine::Screen::height() <= 0) return;
  refRatio = referenceScreen.x / referenceScreen.y;
  currRatio = static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
  engine::Transform& t = gameObject().transform();
  t.SetLocalScale(t.localScale() * (currRatio / refRatio));
}

}  // namespace game
