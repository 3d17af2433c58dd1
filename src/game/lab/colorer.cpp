/*
 * Recolours a game object and the objects listed with it, through whichever image, sprite or
 * particle component each one carries. Awake sends the stored colour through SetColor, which
 * settles the shade and hands it to Tint.
 */
#include "game/lab/colorer.h"

#include "engine/core/game_object.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"

namespace game {
namespace {

void Tint(engine::GameObject& object, engine::Color color) {
  if (auto* image = object.GetComponent<engine::ui::Image>()) image->SetColor(color);
  if (auto* sprite = object.GetComponent<engine::SpriteRenderer>()) sprite->SetColor(color);
  if (auto* particles = object.GetComponent<engine::ParticleSystem>()) particles->startColor = color;
}

}  // namespace

void Colorer::Awake() { SetColor(colors); }

void Colorer::SetColor(fColors color) {
  colors = color;
  // Without a profile the liquids keep their shipped shades.
  engine::Color tint = Profile::kLiquidColors[static_cast<int>(color)];
  if (Profile* profile = Profile::Instance()) {
    // A colour that is missing from the profile's table keeps the shade picked above.
    if (auto it = profile->DictfluidColors().find(color); it != profile->DictfluidColors().end()) tint = it->second;
  }
  Tint(gameObject(), tint);
  for (auto& object : gos) {
    if (object) Tint(*object, tint);
  }
}

}  // namespace game
