/*
 * Builds a switch from two faces laid over each other and keeps one of them visible. Building,
 * waking and clicking all go through `SetIsOn`, so the flag and the faces change together.
 */
#include "game/foundation/switch.h"

#include "engine/core/game_object.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/foundation/palette.h"
#include "game/foundation/widget_sprites.h"

namespace game {
namespace {

using engine::Vec2;
namespace ui = engine::ui;

// One face of the switch: a rounded track of `color` with a white knob at
// the left or right end.
engine::GameObject* Face(ui::RectTransform& parent, const char* name, engine::Color color, bool knobRight) {
  ui::RectTransform* face = ui::RectTransform::Create(name, &parent);
  face->StretchToParent();
  auto* track = face->gameObject().AddComponent<ui::Image>();
  WidgetSprites::MakePill(*track, true);
  track->SetColor(color);
  // The knob is sized from the track's height: at 50 the inset is 5 and the knob 40 across,
  // leaving a margin of 5 all round.
  float height = parent.size().y;
  float inset = height * 0.1f;
  ui::RectTransform* knob = ui::RectTransform::Create("Knob", face);
  float x = knobRight ? 1.0f : 0.0f;
  knob->SetAnchors(Vec2(x, 0.5f), Vec2(x, 0.5f));
  // The pivot sits on the same side as the anchor, so the inset is measured from the knob's outer
  // edge to the track's end.
  knob->SetPivot(Vec2(x, 0.5f));
  knob->SetSizeDelta(Vec2(height - 2 * inset));
  knob->SetAnchoredPosition(Vec2(knobRight ? -inset : inset, 0));
  auto* knobImage = knob->gameObject().AddComponent<ui::Image>();
  knobImage->SetSprite(ui::DefaultControls::KnobSprite());
  knobImage->raycastTarget = false;
  return &face->gameObject();
}

}  // namespace

Switch* Switch::Build(ui::RectTransform& parent, Vec2 size, bool on) {
  using P = Palette;
  ui::RectTransform* root = ui::RectTransform::Create("Switch", &parent);
  // The size must be set before the faces are built, because `Face` reads the parent's height.
  root->SetSizeDelta(size);
  engine::GameObject* onFace = Face(*root, "On", P::positive, true);
  engine::GameObject* offFace = Face(*root, "Off", P::disabled, false);
  auto* sw = root->gameObject().AddComponent<Switch>();
  sw->OnObject = onFace;
  sw->OffObject = offFace;
  // Comes after both faces are assigned, since `SetIsOn` skips a missing one.
  sw->SetIsOn(on);
  return sw;
}

void Switch::Awake() { SetIsOn(_isActive); }

void Switch::SetIsOn(bool on) {
  _isActive = on;
  if (OnObject) OnObject->SetActive(on);
  if (OffObject) OffObject->SetActive(!on);
}

void Switch::OnPointerClick(ui::PointerEventData&) {
  // Every pointer of the engine is a primary press (a finger or the left
  // mouse button).
  SetIsOn(!isOn());
  _onSwitchClicked.Raise(*this);
}

}  // namespace game
