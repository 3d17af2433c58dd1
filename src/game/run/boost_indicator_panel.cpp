/*
 * Builds a column of three boost badges and switches them on and off. Light speed and jetpack
 * arrive as pickup events and anti-gravity is polled from the blob each frame, but all of them end
 * in Activate. Switching on shows the badge at once; switching off sets the animator's flag and
 * starts a routine that hides the object after the animation. Each badge's routine handle doubles
 * as the mark that it is on its way out, so it must be emptied whenever that ends or is called
 * off.
 */
#include "game/run/boost_indicator_panel.h"

#include <memory>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/game_object.h"
#include "engine/render/sprites.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/text_localizer.h"
#include "game/level/game_state_controller.h"
#include "game/run/character_handler.h"
#include "game/run/character_mover.h"
#include "game/run/effect_sprites.h"

namespace game {
namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;
namespace ui = engine::ui;

constexpr float kBadgeSize = 150;
constexpr float kBadgeGap = 22;
// The alpha is full after 0.15 s, and the body overshoots to 1.08 at 0.175 s before it settles at
// 0.25 s.
constexpr float kPopSeconds = 0.25f;

// The disappearing animation: a pop when shown, a shrinking fade when the
// boost ends.
std::shared_ptr<const engine::AnimatorController> BadgeAnimation() {
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->AddBool(BoostIndicatorPanel::kDisappear);
  engine::AnimatorLayer& layer = controller->layer(0);
  engine::AnimatorState& shown = layer.AddState("Shown", kPopSeconds);
  shown.AddTrack<float>().AddKey(0, 0).AddKey(kPopSeconds * 0.6f, 1).Bind<ui::CanvasGroup>(
      [](ui::CanvasGroup& group, float alpha) { group.alpha = alpha; });
  // Finds the child by name, so MakeBadge must keep calling it "Body". The alpha track has no path
  // and needs its CanvasGroup on the animator's own object.
  shown.AddTrack<Vec3>("Body")
      .AddKey(0, Vec3(0.6f, 0.6f, 1))
      .AddKey(kPopSeconds * 0.7f, Vec3(1.08f, 1.08f, 1))
      .AddKey(kPopSeconds, Vec3(1, 1, 1))
      .SetInterpolation(engine::KeyInterpolation::EaseInOut)
      .BindLocalScale();
  shown.AddTransition("Disappear").If(BoostIndicatorPanel::kDisappear);
  // The state lasts exactly as long as Hide waits, so the alpha reaches 0 as the object is
  // switched off. Change both through kHideSeconds.
  engine::AnimatorState& gone = layer.AddState("Disappear", BoostIndicatorPanel::kHideSeconds);
  // It blinks twice before it fades: the boost is about to run out.
  gone.AddTrack<float>()
      .AddKey(0, 1)
      .AddKey(0.15f, 0.35f)
      .AddKey(0.3f, 1)
      .AddKey(0.45f, 0.35f)
      .AddKey(0.6f, 1)
      .AddKey(BoostIndicatorPanel::kHideSeconds, 0)
      .Bind<ui::CanvasGroup>([](ui::CanvasGroup& group, float alpha) { group.alpha = alpha; });
  // The first key is at 0.6 s: the badge blinks at full size and shrinks only during the final 0.4
  // s.
  gone.AddTrack<Vec3>("Body")
      .AddKey(0.6f, Vec3(1, 1, 1))
      .AddKey(BoostIndicatorPanel::kHideSeconds, Vec3(0.7f, 0.7f, 1))
      .BindLocalScale();
  // The same flag leads back, so clearing it during the fade is enough to bring the badge back to
  // Shown.
  gone.AddTransition("Shown").IfNot(BoostIndicatorPanel::kDisappear);
  layer.SetDefaultState("Shown");
  return controller;
}

// The slot carries the CanvasGroup and the Animator, while everything visible sits under Body,
// which the animation scales. Children are created back to front: shadow, plate, icon, label. `y`
// is the offset from the panel's centre.
engine::GameObject* MakeBadge(ui::RectTransform& parent, const char* name, float y, Color color, const char* icon,
                          const char* key, const std::shared_ptr<const engine::AnimatorController>& animation) {
  ui::RectTransform* slot = ui::RectTransform::Create(name, &parent);
  slot->SetAnchors(Vec2(0.5f), Vec2(0.5f));
  slot->SetSizeDelta(Vec2(kBadgeSize));
  slot->SetAnchoredPosition(Vec2(0, y));
  slot->gameObject().AddComponent<ui::CanvasGroup>();
  slot->gameObject().AddComponent<engine::Animator>(animation);
  ui::RectTransform* body = ui::RectTransform::Create("Body", slot);
  body->StretchToParent();
  ui::RectTransform* shadow = ui::RectTransform::Create("Shadow", body);
  // Negative insets reach beyond the badge; without them the plate, which fills the same parent,
  // would cover the shadow.
  shadow->StretchToParent(-4, -12, -4, 4);
  auto* soft = shadow->gameObject().AddComponent<ui::Image>();
  soft->SetSprite(engine::Sprites::Get("ui/rounded-panel"));
  soft->type = ui::Image::Type::Sliced;
  soft->SetColor(Color(0.1f, 0.12f, 0.2f, 0.22f));
  ui::RectTransform* plate = ui::RectTransform::Create("Plate", body);
  plate->StretchToParent();
  auto* back = plate->gameObject().AddComponent<ui::Image>();
  back->SetSprite(engine::Sprites::Get("ui/rounded-panel"));
  back->type = ui::Image::Type::Sliced;
  back->SetColor(color);
  ui::RectTransform* picture = ui::RectTransform::Create("Icon", body);
  picture->SetAnchors(Vec2(0.5f, 1), Vec2(0.5f, 1));
  picture->SetSizeDelta(Vec2(92));
  // Measured from the top edge: the icon is centred 62 down and 92 high, so it spans 16 to 108 of
  // the badge's 150 units.
  picture->SetAnchoredPosition(Vec2(0, -62));
  picture->gameObject().AddComponent<ui::Image>()->SetSprite(engine::Sprites::Get(icon));
  ui::RectTransform* caption = ui::RectTransform::Create("Label", body);
  caption->SetAnchors(Vec2(0, 0), Vec2(1, 0));
  caption->SetPivot(Vec2(0.5f, 0));
  // The anchors stretch across the badge, so -14 is relative to its width: 150 - 14 = 136 units.
  // The height of 40 is absolute.
  caption->SetSizeDelta(Vec2(-14, 40));
  caption->SetAnchoredPosition(Vec2(0, 10));
  auto* text = caption->gameObject().AddComponent<ui::Text>();
  text->fontSize = 24;
  text->bold = true;
  text->alignment = ui::TextAnchor::MiddleCenter;
  text->wrap = false;
  // Wrapping is off, so a long translation shrinks, down to size 14, instead of breaking into a
  // second line.
  text->resizeTextForBestFit = true;
  text->resizeTextMinSize = 14;
  text->resizeTextMaxSize = 24;
  text->SetColor(Color(1, 1, 1, 1));
  caption->gameObject().AddComponent<TextLocalizer>()->key = key;
  return &slot->gameObject();
}

}  // namespace

BoostIndicatorPanel* BoostIndicatorPanel::Build(ui::RectTransform& parent) {
  EffectSprites::Register();
  ui::RectTransform* root = ui::RectTransform::Create("BoostIndicatorPanel", &parent);
  root->SetAnchors(Vec2(0, 0.58f), Vec2(0, 0.58f));
  root->SetPivot(Vec2(0, 0.5f));
  // Three badges with a gap around each: 150 + 2 * 22 = 194 wide and 3 * 150 + 4 * 22 = 538 high.
  root->SetSizeDelta(Vec2(kBadgeSize + 2 * kBadgeGap, 3 * kBadgeSize + 4 * kBadgeGap));
  root->SetAnchoredPosition(Vec2(12, 0));
  auto* panel = root->gameObject().AddComponent<BoostIndicatorPanel>();
  // One read-only controller serves all three badges; each has its own Animator to play it.
  const auto animation = BadgeAnimation();
  const float step = kBadgeSize + kBadgeGap;
  // The handles must be filled before Start runs, since it hides the badges through them. The step
  // of 172 puts the centres at 172, 0 and -172.
  panel->antiGravityPanel = MakeBadge(*root, "AntiGravity", step, Color::FromHex(0x8C6BE6), EffectSprites::kIconAntiGravity,
                                  kAntiGravityKey, animation);
  panel->jetPackPAnel =
      MakeBadge(*root, "JetPack", 0, Color::FromHex(0xF59A3C), EffectSprites::kIconJetPack, kJetPackKey, animation);
  panel->speedPanel = MakeBadge(*root, "LightSpeed", -step, Color::FromHex(0x2FB8E6), EffectSprites::kIconLightSpeed,
                            kLightSpeedKey, animation);
  return panel;
}

// Without a state controller at this moment nothing is connected, and it isn't tried again until
// the next enable.
void BoostIndicatorPanel::OnEnable() {
  if (GameStateController* state = GameStateController::Instance()) {
    lightSpeedPickUp_ = state->OnLightSpeedPickUp().Add([this](bool on) { SpeedActivation(on); });
    jetPackPickUp_ = state->OnJetPackPickUp().Add([this](bool on) { JetPackActivation(on); });
  }
}

// The callbacks capture `this`, so they must not outlast the enabled panel.
void BoostIndicatorPanel::OnDisable() {
  lightSpeedPickUp_.Disconnect();
  jetPackPickUp_.Disconnect();
}

// Deactivates the badges directly, because Activate with false would play the one-second
// disappearance on badges that were never lit.
void BoostIndicatorPanel::Start() {
  for (const Badge* badge : {&antiGravity_, &jetPack_, &speed_}) {
    if (engine::GameObject* panel = badge->panel->Get()) panel->SetActive(false);
  }
}

void BoostIndicatorPanel::SpeedActivation(bool onoff) { Activate(speed_, onoff); }
void BoostIndicatorPanel::JetPackActivation(bool onoff) { Activate(jetPack_, onoff); }
void BoostIndicatorPanel::AntiGravityActivation(bool onoff) { Activate(antiGravity_, onoff); }

void BoostIndicatorPanel::Activate(Badge& badge, bool onoff) {
  engine::GameObject* panel = badge.panel->Get();
  if (!panel) return;
  if (onoff) {
    // A boost back within its badge's last second keeps the badge.
    StopRoutine(badge.hide);
    // A handle left set would read as "already disappearing" below, and the next switch-off would
    // be ignored, leaving the badge on screen.
    badge.hide = {};
    if (auto* animator = panel->GetComponent<engine::Animator>()) animator->SetBool(kDisappear, false);
    panel->SetActive(true);
    return;
  }
  // Repeated switch-offs are ignored: a hidden badge has nothing to play, and one already
  // disappearing must not start its second over.
  if (!panel->activeSelf() || badge.hide) return;
  badge.hide = StartRoutine(Hide(panel));
}

// Takes a handle by value because the badge may be destroyed during the wait; it is resolved again
// afterwards.
engine::Routine BoostIndicatorPanel::Hide(engine::Handle<engine::GameObject> panel) {
  if (engine::GameObject* p = panel.Get()) {
    if (auto* animator = p->GetComponent<engine::Animator>()) animator->SetBool(kDisappear, true);
  }
  co_await engine::Seconds{kHideSeconds};
  // The routine knows only its panel, so it finds its badge by comparison.
  for (Badge* badge : {&antiGravity_, &jetPack_, &speed_}) {
    if (badge->panel->Get() == panel.Get()) badge->hide = {};
  }
  engine::GameObject* p = panel.Get();
  if (!p) co_return;
  // Reset while the badge is still active, so its next appearance starts with the flag clear.
  if (auto* animator = p->GetComponent<engine::Animator>()) animator->SetBool(kDisappear, false);
  p->SetActive(false);
}

// Turns the blob's gravity flag into single calls by comparing it with what is shown: a flip calls
// once, and the frames after it find both flags equal. Without a blob the last value stands.
void BoostIndicatorPanel::Update() {
  if (const CharacterHandler* handler = CharacterHandler::Instance()) {
    if (const CharacterMover* blob = handler->ActualCharacter()) antiGravityActivated = blob->gravityInversed;
  }
  if (antiGravityActivated && !antiGravityIndicatorShown) {
    antiGravityIndicatorShown = true;
    AntiGravityActivation(true);
  } else if (!antiGravityActivated && antiGravityIndicatorShown) {
    antiGravityIndicatorShown = false;
    AntiGravityActivation(false);
  }
}

}  // namespace game
