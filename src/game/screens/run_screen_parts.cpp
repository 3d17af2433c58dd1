/*
 * Gives the run's screens a ready-made round image and a single route for changing the time scale.
 */
#include "game/screens/run_screen_parts.h"

#include "engine/core/time.h"
#include "engine/render/sprites.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/player/profile.h"

namespace game {

engine::ui::Image* RunScreenParts::Disc(engine::ui::RectTransform& parent, float diameter, engine::Color color,
                                        engine::Vec2 at) {
  // The one number fills both sides, so a diameter of 40 gives a 40 by 40 image.
  engine::ui::Image* disc = engine::ui::DefaultControls::CreateImage(parent, engine::Vec2(diameter));
  disc->SetSprite(engine::Sprites::Get("shapes/circle"));
  disc->SetColor(color);
  disc->rectTransform().SetAnchoredPosition(at);
  disc->raycastTarget = false;
  return disc;
}

void RunScreenParts::SetTimeScale(float scale) {
  // The engine clock is set directly only when no profile exists to take the request.
  if (Profile* profile = Profile::Instance()) {
    profile->TimeScaler(scale);
  } else {
    engine::Time::SetTimeScale(scale);
  }
}

}  // namespace game
