#include "game/screens/tutorial_popup.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/animator.h"
#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/sprites.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/gui_button.h"
#include "game/foundation/palette.h"
#include "game/foundation/screen_template.h"
#include "game/foundation/text_localizer.h"
#include "game/foundation/vrel_panel_manager_base.h"
#include "game/player/player_data.h"
#include "game/player/profile.h"
#include "game/services/analytics_manager.h"

namespace game {
namespace {

namespace ui = engine::ui;
using DC = ui::DefaultControls;
using P = Palette;
using engine::Color;
using engine::Vec2;

constexpr int kLayer = 95;
constexpr float kBobPixels = 22;
constexpr float kBobPerSecond = 1.6f;
// The hand sits up and to the right of its fingertip.
constexpr Vec2 kHandSize(150, 230);
constexpr float kHandTilt = 0.45f;  // radians, leaning right

ui::Image* Shape(ui::RectTransform& parent, const char* name, const char* sprite, Vec2 size, Vec2 at, Color color) {
  ui::Image* image = DC::CreateImage(parent, size);
  image->gameObject().SetName(name);
  image->SetSprite(engine::Sprites::Get(sprite));
  image->SetColor(color);
  image->raycastTarget = false;
  image->rectTransform().SetAnchoredPosition(at);
  return image;
}

// A soft glove drawn from shapes, its fingertip at the pivot: a ring that
// marks the spot, a shadow, an outline and a cream fill with a highlight.
void BuildHand(ui::RectTransform& hand) {
  constexpr Color kOutline = Color::FromHex(0x6B4A3A);
  constexpr Color kGlove = Color::FromHex(0xFFF3E0);
  constexpr Color kShade = Color::FromHex(0xF2D8BE);
  Shape(hand, "Spot", "shapes/ring", Vec2(120), Vec2(0), P::accent.WithAlpha(0.9f));
  ui::RectTransform* glove = ui::RectTransform::Create("Glove", &hand);
  glove->SetSizeDelta(kHandSize);
  glove->SetPivot(Vec2(0.5f, 0));
  glove->transform().SetLocalRotation(glm::angleAxis(-kHandTilt, engine::Vec3(0, 0, 1)));
  auto part = [&](const char* name, Vec2 size, Vec2 at, Color fill, Color line, float border) {
    Shape(*glove, (std::string(name) + "Outline").c_str(), "shapes/rounded", size + Vec2(2 * border), at, line);
    Shape(*glove, name, "shapes/rounded", size, at, fill);
  };
  // Shadow under everything, then the finger, the palm and the folded fingers.
  Shape(*glove, "Shadow", "shapes/rounded", Vec2(124, 112), Vec2(20, -kHandSize.y * 0.5f + 156),
        P::text.WithAlpha(0.25f));
  part("Finger", Vec2(46, 120), Vec2(0, -kHandSize.y * 0.5f + 66), kGlove, kOutline, 4);
  part("Palm", Vec2(112, 104), Vec2(10, -kHandSize.y * 0.5f + 170), kGlove, kOutline, 4);
  part("Knuckles", Vec2(64, 40), Vec2(44, -kHandSize.y * 0.5f + 130), kShade, kOutline, 3);
  Shape(*glove, "Highlight", "shapes/rounded", Vec2(14, 70), Vec2(-10, -kHandSize.y * 0.5f + 74),
        Color(1, 1, 0.98f, 0.85f));
  Shape(*glove, "Cuff", "shapes/rounded", Vec2(124, 34), Vec2(10, -kHandSize.y * 0.5f + 226), P::primary);
}

}  // namespace

void TutorialPopup::RegisterTemplate() {
  engine::Resources::RegisterTemplate(VrelPanelManagerBase::kTutorialPopup, [] {
    ui::RectTransform* root = ScreenTemplate::PopupRoot(VrelPanelManagerBase::kTutorialPopup, kLayer, "");
    auto* popup = root->gameObject().AddComponent<TutorialPopup>();
    ScreenTemplate::Attach(*root, *popup);
    // Tutorial steps pause the game: the popup opens and closes on real time.
    if (auto* animator = root->gameObject().GetComponent<engine::Animator>()) {
      animator->SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
    }
    ScreenTemplate::AddBackdrop(*root, 0.3f);

    ui::Button* skip = DC::CreateButton(*root, "Skip", P::disabled, Vec2(260, 96));
    skip->gameObject().SetName("SkipButton");
    auto* skipRect = ui::RectTransform::Of(skip->gameObject());
    skipRect->SetAnchors(Vec2(1, 0), Vec2(1, 0));
    skipRect->SetAnchoredPosition(Vec2(-170, 90));
    skip->gameObject().AddComponent<GuiButton>();
    if (auto* label = skip->gameObject().GetComponentInChildren<ui::Text>()) {
      label->gameObject().AddComponent<TextLocalizer>()->key = "ID_TUTORIAL_SKIP";
    }
    popup->skipClicked_ = skip->onClick().Add(popup, &TutorialPopup::Skiptutorial);

    ui::RectTransform* hand = ui::RectTransform::Create("TutorialHand", root);
    hand->SetSizeDelta(Vec2(0));
    auto* handCanvas = hand->gameObject().AddComponent<ui::Canvas>();
    handCanvas->SetOverrideSorting(true);
    handCanvas->SetSortingOrder(kHandSortingOrder);
    BuildHand(*hand);
    hand->gameObject().SetActive(false);
    popup->tutorialHand = &hand->gameObject();
    return &root->gameObject();
  });
}

void TutorialPopup::Update() {
  engine::GameObject* target = currentTutorial ? currentTutorial->target.Get() : nullptr;
  if (!target || !tutorialHand || !tutorialHand->activeSelf()) return;
  // The game is paused during a step, so the hand bobs on real time.
  float bob = kBobPixels * (0.5f + 0.5f * std::sin(engine::Time::unscaledTime() * kBobPerSecond * 6.2831853f));
  PlaceHand(*target, bob);
}

void TutorialPopup::PlaceHand(const engine::GameObject& target, float lift) {
  // Through the anchored position: the layout pass would undo a plain move.
  auto* hand = ui::RectTransform::Of(*tutorialHand);
  engine::Transform* parent = tutorialHand->transform().parent();
  if (!hand || !parent) return;
  engine::Vec3 local = parent->InverseTransformPoint(target.transform().position());
  engine::Vec3 now = tutorialHand->transform().localPosition();
  hand->SetAnchoredPosition(hand->anchoredPosition() + Vec2(local.x - now.x, local.y - now.y + lift));
}

void TutorialPopup::ShowTutorial(const TutorialStruct& tutorial) {
  if (currentTutorial) {
    nextTutorial = tutorial;
    return;
  }
  currentTutorial = tutorial;
  clickCount = tutorial.clicks;
  if (engine::GameObject* target = tutorial.target.Get()) EnableHighlight(*target, tutorial.withHand);
  AdditionalHighlight(tutorial.additionalObjects);
}

void TutorialPopup::EnableHighlight(engine::GameObject& target, bool withHand) {
  auto* canvas = target.AddComponent<ui::Canvas>();
  orderChanger = StartRoutine(ChangeOrder(&target, canvas));
  if (tutorialHand) {
    tutorialHand->SetActive(withHand);
    PlaceHand(target, 0);
  }
  // The handler stays on the button after the step, as long as the popup
  // lives; it is added once per button, so that a later step on the same
  // control counts each press once.
  auto* button = target.GetComponent<ui::Button>();
  if (button && std::none_of(wiredButtons_.begin(), wiredButtons_.end(),
                             [button](const WiredButton& wired) { return wired.button == button; })) {
    engine::Connection click = button->onClick().Add([self = engine::Handle<TutorialPopup>(this)] {
      if (self) self->HideActualTutorial();
    });
    wiredButtons_.push_back({button, std::move(click)});
  }
  target.AddComponent<ui::GraphicRaycaster>();
  // The popup is recorded as open, which switches off the buttons of the
  // screens under it; the lifted control stays pressable.
  if (auto* guiButton = target.GetComponent<GuiButton>()) {
    guiButton->SetLifted(true);
    liftedButton_ = guiButton;
  }
}

engine::Routine TutorialPopup::ChangeOrder(engine::Handle<engine::GameObject> target,
                                           engine::Handle<ui::Canvas> canvas) {
  while (target && canvas && !target->activeInHierarchy() && !canvas->enabled()) co_await engine::NextFrame{};
  if (!canvas) co_return;
  canvas->SetOverrideSorting(true);
  canvas->SetSortingOrder(kHighlightSortingOrder);
}

void TutorialPopup::AdditionalHighlight(const std::vector<engine::Handle<engine::GameObject>>& objects) {
  for (const auto& object : objects) {
    if (!object) continue;
    additionals.push_back(object);
    auto* canvas = object->AddComponent<ui::Canvas>();
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(kHighlightSortingOrder);
  }
}

void TutorialPopup::DisableHighlight(engine::GameObject* target) {
  StopRoutine(orderChanger);
  if (liftedButton_) liftedButton_->SetLifted(false);
  liftedButton_.Reset();
  if (target) {
    if (auto* raycaster = target->GetComponent<ui::GraphicRaycaster>()) engine::Destroy(raycaster);
    if (auto* canvas = target->GetComponent<ui::Canvas>()) engine::Destroy(canvas);
  }
  for (const auto& object : additionals) {
    if (auto* canvas = object ? object->GetComponent<ui::Canvas>() : nullptr) engine::Destroy(canvas);
  }
  additionals.clear();
  if (currentTutorial && currentTutorial->closeFunction) {
    // A copy: the callback may show or end steps of this popup.
    TutorialStruct::OnClose onClose = currentTutorial->closeFunction;
    onClose();
  }
  currentTutorial.reset();
  if (tutorialHand) tutorialHand->SetActive(false);
}

void TutorialPopup::HideTutorial(const TutorialStruct& tutorial) { HideTutorial(tutorial.target.Get()); }

void TutorialPopup::HideTutorial(engine::GameObject* target) {
  DisableHighlight(target);
  clickCount = 1;
  // The waiting step (perhaps asked for by the step that just ended) takes
  // the open popup over, with its dimming, hand and blocker.
  if (nextTutorial) {
    TutorialStruct next = *std::exchange(nextTutorial, std::nullopt);
    ShowTutorial(next);
    return;
  }
  if (VrelPanelManagerBase* manager = VrelPanelManagerBase::Instance()) manager->CloseTutorialPopup();
}

void TutorialPopup::HideActualTutorial() {
  if (clickCount-- != 1) return;
  if (!currentTutorial) return;
  HideTutorial(*currentTutorial);
}

void TutorialPopup::Skiptutorial() {
  Profile* profile = Profile::Instance();
  if (profile) profile->tutorialState = TutorailStates::end;
  AnalyticsManager::LogEvent("tutorial_skip_succes");
  if (profile) profile->Save(false);
  // The tutorial is over: no step comes after this one.
  nextTutorial.reset();
  HideActualTutorial();
  if (profile) profile->GetPlayerData().CloudSync();
}

}  // namespace game
