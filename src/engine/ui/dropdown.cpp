/*
 * Keeps the chosen index of a list of options and builds the list that picks it. Show puts two
 * objects under the root canvas, a clear blocker and above it a scrolling panel with a button per
 * option. A tap on either goes through a stored click connection to Hide, an option's button
 * calling SetValue first. Hide must run before the dropdown goes inactive, since neither object is
 * its child.
 */
#include "engine/ui/dropdown.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"

namespace engine::ui {
namespace {

// Lists open over everything else on the screen.
constexpr int kListSortingOrder = 30000;

void MakeOverlayCanvas(GameObject& object, int order) {
  auto* canvas = object.AddComponent<Canvas>();
  canvas->SetOverrideSorting(true);
  canvas->SetSortingOrder(order);
  object.AddComponent<GraphicRaycaster>();
}

}  // namespace

// The caption is refreshed before the event is raised, so listeners find the control up to date.
// With 3 options an index of 7 becomes 2, and with none it becomes 0.
void Dropdown::Set(int index, bool notify) {
  int count = static_cast<int>(options.size());
  index = count == 0 ? 0 : std::clamp(index, 0, count - 1);
  bool changed = index != value_;
  value_ = index;
  RefreshShownValue();
  if (changed && notify) onValueChanged_.Raise(value_);
}

// The index stays as it was and no event is raised: filling an empty dropdown simply shows option
// 0.
void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const std::string& t : texts) options.push_back(OptionData{t, nullptr});
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  options.clear();
  value_ = 0;
  RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
  // The options are public and may have shrunk since the index was set; an index past the end
  // shows a blank caption.
  const OptionData* shown = value_ < static_cast<int>(options.size()) ? &options[static_cast<std::size_t>(value_)] : nullptr;
  if (Text* caption = captionText.Get()) caption->SetText(shown ? shown->text : "");
  if (Image* image = captionImage.Get()) {
    image->SetSprite(shown ? shown->image : nullptr);
    image->SetEnabled(shown && shown->image);
  }
}

void Dropdown::OnPointerClick(PointerEventData& e) { Show(); }
void Dropdown::OnSubmit(BaseEventData& e) { Show(); }

void Dropdown::Show() {
  // The first test keeps a second tap from building another list and losing the handles to the
  // open one.
  if (isExpanded() || !isActiveAndEnabled() || !IsInteractable() || options.empty()) return;
  Canvas* canvas = Canvas::Of(gameObject());
  if (!canvas) return;
  RectTransform& root = canvas->rootCanvas()->rectTransform();

  // A clear blocker over the whole screen closes the list when tapped.
  RectTransform* blocker = RectTransform::Create("Blocker", &root);
  blocker->StretchToParent();
  // One order below the list, 29999 against 30000, so that it covers the rest but not the options.
  MakeOverlayCanvas(blocker->gameObject(), kListSortingOrder - 1);
  auto* blockerImage = blocker->gameObject().AddComponent<Image>();
  blockerImage->SetColor(Color(0, 0, 0, 0));
  listClicks_.push_back(blocker->gameObject().AddComponent<Button>()->onClick().Add([this] { Hide(); }));
  blocker_ = &blocker->gameObject();

  // The list hangs under the control, as wide as it, or stands on it when
  // there is no room below.
  auto* self = gameObject().GetComponent<RectTransform>();
  Vec3 corners[4];
  self->GetWorldCorners(corners);
  // Both corners go into the root canvas's local space, where they can be compared with its rect
  // and the size in canvas units.
  Vec3 below = root.transform().InverseTransformPoint(corners[0]);
  Vec3 above = root.transform().InverseTransformPoint(corners[1]);
  Rect rootRect = root.rect();
  // With 8 options, 5 visible and rows of 90, the height is 5 * 90 + 24 = 474. The inner max keeps
  // the clamp's bounds in order if the limit is 0 or less.
  int visible = std::clamp(static_cast<int>(options.size()), 1, std::max(1, maxVisibleItems));
  float padding = 12;
  Vec2 size(self->size().x, visible * itemHeight + 2 * padding);

  const ControlStyle& style = DefaultControls::Style();
  Image* panel = DefaultControls::CreatePanel(root, size, style.field);
  RectTransform& list = panel->rectTransform();
  list.gameObject().SetName("Dropdown List");
  list.SetAnchors(Vec2(0), Vec2(0));
  constexpr float kGap = 6;
  // With the root's bottom at -540, a control whose lower edge is at 100 has room: 100 - 6 - 474 =
  // -380. The anchor is the root's lower-left corner, so the list's top goes to 100 + 540 - 6 =
  // 634.
  bool fitsBelow = below.y - kGap - size.y >= rootRect.y;
  list.SetPivot(Vec2(0, fitsBelow ? 1.0f : 0.0f));
  Vec3 from = fitsBelow ? below : above;
  list.SetAnchoredPosition(Vec2(from.x - rootRect.x, from.y - rootRect.y + (fitsBelow ? -kGap : kGap)));
  MakeOverlayCanvas(list.gameObject(), kListSortingOrder);
  list_ = &list.gameObject();

  ScrollRect* view = DefaultControls::CreateScrollView(list, size - Vec2(2 * padding));
  view->gameObject().GetComponent<RectTransform>()->StretchToParent(padding, padding, padding, padding);
  RectTransform& content = *view->content;
  for (std::size_t i = 0; i < options.size(); ++i) {
    bool chosen = static_cast<int>(i) == value_;
    Button* item = DefaultControls::CreateButton(content, options[i].text, chosen ? style.accent : style.primary,
                                                 Vec2(size.x - 2 * padding, itemHeight));
    item->gameObject().SetName("Item " + std::to_string(i));
    auto* element = item->gameObject().AddComponent<LayoutElement>();
    element->preferredHeight = itemHeight - 8;
    if (Text* label = item->GetComponentInChildren<Text>()) label->fontSize = itemFontSize;
    int index = static_cast<int>(i);
    listClicks_.push_back(item->onClick().Add([this, index] {
      // The value is set first because Hide drops the connection that led here.
      SetValue(index);
      Hide();
    }));
  }
}

void Dropdown::Hide() {
  for (Handle<GameObject>* part : {&list_, &blocker_}) {
    if (GameObject* go = part->Get()) {
      go->SetActive(false);
      Destroy(go);
    }
    // An empty handle makes isExpanded false at once, so the list can be opened again.
    part->Reset();
  }
  listClicks_.clear();
}

void Dropdown::OnDisable() {
  Hide();
  Selectable::OnDisable();
}

}  // namespace engine::ui
