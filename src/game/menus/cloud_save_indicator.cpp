/*
 * Draws a round lamp from stacked circle pictures and recolours the middle one to report how a
 * cloud save is going. Build keeps that middle picture in the component's image handle, and the
 * Indicate methods act on nothing else, so the latest call decides the colour.
 */
#include "game/menus/cloud_save_indicator.h"

#include "engine/core/game_object.h"
#include "engine/render/sprites.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/menus/menu_art.h"

namespace game {

CloudSaveIndicator* CloudSaveIndicator::Build(engine::ui::RectTransform& parent, float size) {
  auto* root = engine::ui::RectTransform::Create("CloudSaveIndicator", &parent);
  root->SetSizeDelta(engine::Vec2(size));
  auto circle = engine::Sprites::Get("shapes/circle");
  MenuArt::Picture(*root, "Rim", circle, engine::Vec2(size), engine::Color(0.23f, 0.21f, 0.31f));
  // The lamp starts in the error colour and stays red until an Indicate method is called.
  engine::ui::Image* light = MenuArt::Picture(*root, "Light", circle, engine::Vec2(size * 0.74f), kError);
  MenuArt::Picture(*root, "Gloss", circle, engine::Vec2(size * 0.36f, size * 0.2f), engine::Color(1, 1, 1, 0.6f),
                   engine::Vec2(-size * 0.08f, size * 0.16f));
  auto* indicator = root->gameObject().AddComponent<CloudSaveIndicator>();
  indicator->image = light;
  return indicator;
}

void CloudSaveIndicator::IndicateError() {
  if (image) image->SetColor(kError);
}

void CloudSaveIndicator::IndicateProgress() {
  if (image) image->SetColor(kProgress);
}

void CloudSaveIndicator::IndicateSuccess() {
  if (image) image->SetColor(kSuccess);
}

}  // namespace game
