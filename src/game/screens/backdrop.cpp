/*
 * Stacks two stretched rects into a sky: a flat blue image, then a translucent white gradient
 * created after it as a later sibling, so it draws over the blue.
 */
#include "game/screens/backdrop.h"

#include "engine/core/game_object.h"
#include "engine/render/sprites.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace game {

using engine::ui::RectTransform;

RectTransform* Backdrop::FullScreen(const char* name, RectTransform& parent) {
  RectTransform* rect = RectTransform::Create(name, &parent);
  rect->SetAnchors(engine::Vec2(0), engine::Vec2(1));
  // With the anchors on opposite corners the size is relative to the parent, so zero keeps
  // matching it as it resizes.
  rect->SetSizeDelta(engine::Vec2(0));
  return rect;
}

void Backdrop::BuildSky(RectTransform& parent) {
  FullScreen("Sky", parent)->gameObject().AddComponent<engine::ui::Image>()->SetColor(engine::Color::FromHex(0x79C6F0));
  RectTransform* haze = FullScreen("Haze", parent);
  haze->transform().SetLocalEulerAngles(engine::Vec3(0, 0, 180));  // white at the bottom
  auto* image = haze->gameObject().AddComponent<engine::ui::Image>();
  image->SetSprite(engine::Sprites::Get("shapes/gradient-v"));
  image->SetColor(engine::Color(1, 1, 1, 0.75f));
}

}  // namespace game
