/*
 * Builds the common start of a lab screen and holds small actions the screens share. Furnish makes
 * the full-size window, then the room, the title, the layout and the back button, and returns the
 * pointers a screen needs to add its own groups. Opening and closing set the animator's switch and
 * report the animation as ended in the same call.
 */
#include "game/lab/lab_screen.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/foundation/gui_animator_controlled_by_panel.h"
#include "game/foundation/gui_button.h"
#include "game/foundation/gui_panel_id.h"
#include "game/foundation/screen_calls.h"
#include "game/lab/blob_holder.h"
#include "game/lab/blob_holder_manager.h"
#include "game/lab/lab_art.h"
#include "game/lab/lab_layout.h"
#include "game/lab/lab_support.h"

namespace game::LabScreen {

void OpenAtOnce(GuiAnimatorControlledByPanel& screen) {
  if (screen.animator) screen.animator->SetBool(GuiAnimatorControlledByPanel::switchAnimationParameter, true);
  // Outside the null check, so the end is reported for a screen without an animator too.
  screen.NotifyAnimationEnded();
}

void CloseAtOnce(GuiAnimatorControlledByPanel& screen) {
  if (screen.animator) screen.animator->SetBool(GuiAnimatorControlledByPanel::switchAnimationParameter, false);
  screen.NotifyAnimationEnded();
}

engine::ui::Button* BackButton(engine::ui::RectTransform& window) {
  engine::ui::Button* back =
      LabArt::Button(window, "BackButton", engine::Color::FromHex(0x4CB7F5), engine::Vec2(0), engine::Vec2(150, 124));
  engine::ui::RectTransform& rect = LabArt::Face(*back);
  // Both anchors sit in the upper left corner, so the offset of 110 across and 84 down holds at
  // any window size.
  rect.SetAnchors(engine::Vec2(0, 1), engine::Vec2(0, 1));
  rect.SetAnchoredPosition(engine::Vec2(110, -84));
  engine::ui::Image* arrow =
      LabArt::Layer(rect, "Arrow", "shapes/triangle", engine::Vec2(-14, 6), engine::Vec2(50, 50), LabArt::kCream);
  // A quarter turn lays the triangle on its side; with the bar to its right it reads as an arrow.
  arrow->transform().SetLocalEulerAngles(engine::Vec3(0, 0, 90));
  LabArt::Layer(rect, "Tail", "shapes/rounded", engine::Vec2(16, 6), engine::Vec2(44, 20), LabArt::kCream)->type =
      engine::ui::Image::Type::Sliced;
  return back;
}

Frame Furnish(engine::ui::RectTransform& root, const char* titleKey) {
  engine::ui::RectTransform* window = engine::ui::RectTransform::Create("Window", &root);
  window->StretchToParent();
  LabArt::BuildRoom(*window);
  LabArt::BuildTitle(*window, titleKey);
  auto* layout = window->gameObject().AddComponent<LabLayout>();
  // Upright, the counters take the top row and the title comes under them.
  if (engine::Transform* title = window->transform().Find("Title")) {
    // The title is found by its node name; if that name changes, it silently drops out of the
    // layout.
    layout->Add(*engine::ui::RectTransform::Of(title->gameObject()), engine::Vec2(0, -140));
  }
  return Frame{window, BackButton(*window), layout};
}

void OpenShop(int type) { ScreenCalls::OpenPopup(ScreenIds::kShopPopup, ValueTable{{"type", type}}); }

void ToggleSelectedGlass() {
  BlobHolderManager* carousel = BlobHolderManager::Current();
  if (BlobHolder* glass = carousel ? carousel->SelectedGlass() : nullptr) glass->GlassHideShow();
}

}  // namespace game::LabScreen
