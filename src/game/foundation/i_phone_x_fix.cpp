/*
 * Insets a container from both sides of the screen when the longer side is more than twice the
 * shorter; on other screens nothing is touched.
 */
#include "game/foundation/i_phone_x_fix.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/platform/application.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"

namespace game {

bool iPhoneXFix::IsiPhoneX() {
  float w = static_cast<float>(engine::Screen::width());
  float h = static_cast<float>(engine::Screen::height());
  float shorter = std::min(w, h);
  // Orientation does not matter: 2436 by 1125 gives 2.17 and passes, 1920 by 1080 gives 1.78 and
  // fails. Testing the shorter side first avoids a division by zero.
  return shorter > 0 && std::max(w, h) / shorter > 2;
}

void iPhoneXFix::Awake() {
  if (!container || !IsiPhoneX()) return;
  if (auto* scaler = GetComponent<engine::ui::CanvasScaler>();
      scaler && scaler->screenMatchMode == engine::ui::CanvasScaler::ScreenMatchMode::MatchWidthOrHeight) {
    scaler->matchWidthOrHeight = 0.5f;
  }
  container->SetOffsetMax(engine::Vec2(-topOffest, 0));
  container->SetOffsetMin(engine::Vec2(topOffest, 0));
}

}  // namespace game
