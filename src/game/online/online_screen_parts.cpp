/*
 * Builds the pieces that online screens and popups are put together from, on top of the LabArt and
 * LabScreen helpers. Furnish lays out a whole screen and hands back its window, stage and back
 * button; cards, buttons and stars are then placed under whatever parent the caller gives.
 * PopupWindow does the same job for a dialog over a backdrop. The functions keep no state of their
 * own: the objects live in the scene tree, and callers get plain pointers to them. The last few
 * calls answer questions about connection, wording and typed text by asking other parts of the
 * game.
 */
#include "game/online/online_screen_parts.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/foundation/fit_to_parent.h"
#include "game/foundation/popup_frame.h"
#include "game/foundation/screen_template.h"
#include "game/lab/lab_art.h"
#include "game/lab/lab_screen.h"
#include "game/lab/lab_support.h"
#include "game/online/online_stage.h"
#include "game/online/typed_text_check.h"

namespace game {

using engine::Color;
using engine::Vec2;
using engine::ui::Image;
using engine::ui::RectTransform;

namespace {

// The height the title ribbon and the back button keep at the top.
constexpr float kTitleBand = 100;

}  // namespace

// Builds from back to front: sky, glow and hills, then the room with the stage, then title and
// back button. `onBack` is added without a test for emptiness, unlike the handler in Button, so it
// must be callable.
OnlineScreenParts::Frame OnlineScreenParts::Furnish(RectTransform& root, const char* titleKey,
                                                    std::function<void()> onBack, Vec2 uprightSize) {
  RectTransform* window = RectTransform::Create("Window", &root);
  window->StretchToParent();
  auto* sky = window->gameObject().AddComponent<Image>();
  sky->SetColor(kSky);
  // The sky catches what the cards let through, so nothing below reacts.
  sky->raycastTarget = true;
  Image* glow = LabArt::Layer(*window, "Glow", "shapes/gradient-v", Vec2(0), Vec2(0), Color(1, 1, 1, 0.45f));
  glow->rectTransform().StretchToParent();
  Image* hills = LabArt::Layer(*window, "Hills", "shapes/circle", Vec2(0), Vec2(0), Color::FromHex(0x8FD18A));
  // The anchors reach past the window on purpose: the circle is stretched to 1.4 times its width
  // and only the top of it, up to 12% of the height, rises above the bottom edge as a hill. The
  // zero size delta below keeps the image exactly on these anchors.
  hills->rectTransform().SetAnchors(Vec2(-0.2f, -0.35f), Vec2(1.2f, 0.12f));
  hills->rectTransform().SetSizeDelta(Vec2(0));
  // The stage keeps clear of the title band (and as much at the bottom, so
  // that a 16:9 screen shows it unscaled), however the stage is scaled.
  RectTransform* room = RectTransform::Create("Room", window);
  room->StretchToParent();
  // Both offsets move inwards, so a window 1080 high leaves a room of 1080 - 2 * 100 = 880.
  room->SetOffsetMin(Vec2(0, kTitleBand));
  room->SetOffsetMax(Vec2(0, -kTitleBand));
  RectTransform* stage = RectTransform::Create("Stage", room);
  auto* shape = stage->gameObject().AddComponent<OnlineStage>();
  // Takes off the same two bands as the room does, so the two heights must change together.
  shape->landscapeSize = kStageSize - Vec2(0, 2 * kTitleBand);
  shape->portraitSize = uprightSize;
  stage->SetSizeDelta(shape->landscapeSize);
  stage->SetAnchoredPosition(Vec2(0));
  stage->gameObject().AddComponent<FitToParent>()->margin = Vec2(12, 8);
  LabArt::BuildTitle(*window, titleKey);
  engine::ui::Button* back = LabScreen::BackButton(*window);
  engine::Forever(back->onClick().Add(std::move(onBack)));
  return Frame{window, stage, shape, back};
}

// Returns the face, not the node that carries the position; the face is stretched over that node
// and follows its size. With raycastTarget off, clicks on a bare card pass through to what lies
// behind.
Image* OnlineScreenParts::Card(RectTransform& parent, const std::string& name, Vec2 position, Vec2 size, Color color) {
  RectTransform* rect = LabArt::Node(parent, name, position, size);
  Image* face = engine::ui::DefaultControls::CreatePanel(*rect, size, color);
  face->rectTransform().StretchToParent();
  face->raycastTarget = false;
  return face;
}

engine::ui::Button* OnlineScreenParts::Button(RectTransform& parent, const std::string& name, const char* key,
                                              Color color, Vec2 position, Vec2 size, std::function<void()> onClick) {
  // The label is 42% of the button's height, cut to a whole number and capped at 54: a height of
  // 90 gives 37, one of 150 would give 63 and gets 54.
  engine::ui::Button* button =
      LabArt::Button(parent, name, color, position, size, key, static_cast<int>(std::min(size.y * 0.42f, 54.0f)));
  if (auto* label = LabArt::LabelOf(*button)) LabArt::Bold(label);
  // With an empty handler the button is still built, and the caller can add a listener later.
  if (onClick) engine::Forever(button->onClick().Add(std::move(onClick)));
  return button;
}

OnlineScreenParts::StarToggles OnlineScreenParts::Stars(RectTransform& parent, Vec2 position, float size) {
  StarToggles stars;
  RectTransform* row = LabArt::Node(parent, "Stars", position, Vec2(size * 3.2f, size));
  for (int i = 0; i < 3; ++i) {
    // For a size of 100 the stars sit at x = -108, 0 and 108, with the middle one raised by 12 to
    // form an arc.
    const Vec2 at((i - 1) * size * 1.08f, i == 1 ? size * 0.12f : 0);
    RectTransform* slot = LabArt::Node(*row, "Star" + std::to_string(i + 1), at, Vec2(size));
    LabArt::Layer(*slot, "Outline", "shapes/star", Vec2(0, -2), Vec2(size * 1.06f), LabArt::Darker(kInset, 0.7f));
    LabArt::Layer(*slot, "Empty", "shapes/star", Vec2(0), Vec2(size * 0.92f), kInset);
    Image* gold = LabArt::Layer(*slot, "Gold", "shapes/star", Vec2(0), Vec2(size * 0.92f), LabArt::kGold);
    LabArt::Layer(gold->rectTransform(), "Shine",
                  "shapes/star", Vec2(-size * 0.08f, size * 0.1f), Vec2(size * 0.4f), LabArt::Lighter(LabArt::kGold, 0.5f));
    auto* toggle = slot->gameObject().AddComponent<engine::ui::Toggle>();
    // The toggle shows or hides only the gold star; the outline and the empty star stay visible
    // beneath it. The player cannot switch it, since it displays a result that SetStars fills in.
    toggle->graphic = gold;
    toggle->SetInteractable(false);
    toggle->SetIsOnWithoutNotify(false);
    stars[static_cast<std::size_t>(i)] = toggle;
  }
  return stars;
}

// Lights the first `count` stars: 2 lights the left and middle ones, 0 or less none, 3 or more the
// whole row. Null entries are skipped.
void OnlineScreenParts::SetStars(const StarToggles& stars, int count) {
  for (std::size_t i = 0; i < stars.size(); ++i) {
    if (stars[i]) stars[i]->SetIsOn(static_cast<int>(i) < count);
  }
}

RectTransform* OnlineScreenParts::PurpleStar(RectTransform& parent, Vec2 position, float size) {
  RectTransform* root = LabArt::Node(parent, "PurpleStar", position, Vec2(size));
  LabArt::Layer(*root, "Outline", "shapes/star", Vec2(0, -2), Vec2(size * 1.08f), LabArt::Darker(kPurple, 0.6f));
  LabArt::Layer(*root, "Face", "shapes/star", Vec2(0), Vec2(size * 0.94f), kPurple);
  LabArt::Layer(*root, "Shine", "shapes/star", Vec2(-size * 0.08f, size * 0.1f), Vec2(size * 0.4f),
                LabArt::Lighter(kPurple, 0.5f));
  return root;
}

void OnlineScreenParts::ClearChildren(RectTransform& parent) {
  const auto& all = parent.transform().children();
  // Works on a copy, because destroying a child may change the parent's own list during the loop.
  const std::vector<engine::Transform*> children(all.begin(), all.end());
  for (auto* child : children) {
    // Switched off first, so the old child is out of sight even if its destruction completes
    // later.
    child->gameObject().SetActive(false);
    engine::Destroy(&child->gameObject());
  }
}

RectTransform* OnlineScreenParts::PopupWindow(RectTransform& root, Vec2 size, const char* titleKey) {
  ScreenTemplate::AddBackdrop(root, 0.55f);
  RectTransform* window = PopupFrame::Window(root, size, kCard);
  window->SetAnchoredPosition(Vec2(0, -20));
  // Room above for the ribbon.
  window->gameObject().AddComponent<FitToParent>()->margin = Vec2(30, 90);
  // Half the window's height above its centre is the top edge: 300 for a window 600 high. The
  // title hangs on this node, so it moves and scales with the window.
  RectTransform* ribbon = LabArt::Node(*window, "Ribbon", Vec2(0, size.y / 2), Vec2(0));
  LabArt::BuildTitle(*ribbon, titleKey);
  // The title is looked up by name; if no such child exists, it stays where BuildTitle put it.
  if (engine::Transform* title = ribbon->transform().Find("Title")) {
    RectTransform::Of(title->gameObject())->SetAnchoredPosition(Vec2(0, 56));
  }
  return window;
}

bool OnlineScreenParts::Online() { return LabSupport::Online(); }

std::string OnlineScreenParts::Localized(const std::string& key) { return LabSupport::Localized(key); }

void OnlineScreenParts::ShowMessage(const std::string& key) { LabSupport::OpenMessage(key, true); }

// Without an ITypedTextCheck object to ask, any text is accepted.
bool OnlineScreenParts::CheckStringValid(std::string_view text) {
  const auto* check = engine::FindObjectOfType<ITypedTextCheck>(true);
  return !check || check->CheckStringValid(text);
}

}  // namespace game
