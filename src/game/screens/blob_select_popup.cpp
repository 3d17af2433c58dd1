/*
 * Builds a dimmed popup whose carousel of glasses picks a blob, with Back and Play buttons under
 * it. RegisterTemplate hands the builder to the resources under the popup's id, and the builder
 * wires the buttons with lambdas that hold handles to the popup and the carousel. Back closes
 * through the panel manager. Play has two listeners, and it is the one reading the carousel that
 * uses the centred glass, since PlayButton is empty. Opening and closing choose between the camera
 * transition and the base animation by one flag.
 */
#include "game/screens/blob_select_popup.h"

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/gui_button.h"
#include "game/foundation/palette.h"
#include "game/foundation/screen_template.h"
#include "game/foundation/text_localizer.h"
#include "game/foundation/vrel_gui_panel.h"
#include "game/foundation/vrel_panel_manager_base.h"
#include "game/lab/blob_holder.h"
#include "game/lab/blob_holder_manager.h"

namespace game {
namespace {

namespace ui = engine::ui;
using DC = ui::DefaultControls;
using P = Palette;
using engine::Vec2;

// Callers create their texts empty, so the words come from the key given here.
void Localize(ui::Text& text, const char* key) { text.gameObject().AddComponent<TextLocalizer>()->key = key; }

ui::Button* WindowButton(ui::RectTransform& window, const char* name, const char* key, engine::Color face, Vec2 at) {
  ui::Button* button = DC::CreateButton(window, "", face, Vec2(340, 124));
  button->gameObject().SetName(name);
  button->gameObject().AddComponent<GuiButton>();
  auto* rect = ui::RectTransform::Of(button->gameObject());
  // Both anchors sit at the window's bottom centre, so `at` is measured from there: x of -220 and
  // 220 puts two 340-wide buttons side by side with 100 between them.
  rect->SetAnchors(Vec2(0.5f, 0), Vec2(0.5f, 0));
  rect->SetAnchoredPosition(at);
  if (auto* label = button->gameObject().GetComponentInChildren<ui::Text>()) Localize(*label, key);
  return button;
}

engine::GameObject* BuildBlobSelectPopup() {
  ui::RectTransform* root = ScreenTemplate::PopupRoot(BlobSelectPopup::kId, BlobSelectPopup::kLayer, "Window");
  auto* popup = root->gameObject().AddComponent<BlobSelectPopup>();
  ScreenTemplate::Attach(*root, *popup);
  ScreenTemplate::AddBackdrop(*root, 0.55f);

  ui::RectTransform* window = ui::RectTransform::Create("Window", root);
  window->SetSizeDelta(Vec2(1280, 760));
  DC::CreatePanel(*window, Vec2(1280, 760))->rectTransform().StretchToParent();
  ui::Text* title = DC::CreateText(*window, "", 64);
  title->gameObject().SetName("Title");
  title->rectTransform().SetAnchors(Vec2(0, 1), Vec2(1, 1));
  // The anchors span the window's width, so -80 is taken from it: 1280 leaves a title 1200 wide,
  // 120 high.
  title->rectTransform().SetSizeDelta(Vec2(-80, 120));
  title->rectTransform().SetAnchoredPosition(Vec2(0, -90));
  Localize(*title, "ID_BLOB_SELECT_TITLE");

  // The blobs that have energy left, in a carousel of their glasses.
  // Smaller than on the shelf, so three glasses fit between title and buttons.
  ui::RectTransform* glasses = ui::RectTransform::Create("Glasses", window);
  glasses->SetSizeDelta(Vec2(1520, 560));
  glasses->SetAnchoredPosition(Vec2(0, 28));
  // Scaling brings the 1520-wide strip to about 1186, inside the 1280 window.
  glasses->transform().SetLocalScale(engine::Vec3(0.78f, 0.78f, 1));
  engine::Handle<game::BlobHolderManager> carousel = BlobHolderManager::Build(*glasses, true);

  // The buttons are the popup's own and their handlers check its handle.
  engine::Handle<BlobSelectPopup> self = popup;
  ui::Button* back = WindowButton(*window, "BackButton", "ID_BUTTON_BACK", P::primary, Vec2(-220, 110));
  engine::Forever(back->onClick().Add([self] {
    if (self) self->BackButton();
  }));
  ui::Button* play = WindowButton(*window, "PlayButton", "ID_BUTTON_PLAY", P::positive, Vec2(220, 110));
  engine::Forever(play->onClick().Add([self] {
    if (self) self->PlayButton();
  }));
  // Play runs with the blob in the centre; an empty glass is tapped itself.
  engine::Forever(play->onClick().Add([carousel] {
    // The carousel's handle is tested first, and a missing glass or one in another state makes
    // this listener do nothing.
    BlobHolder* glass = carousel ? carousel->SelectedGlass() : nullptr;
    if (glass && glass->State() == HolderState::Used) glass->Add();
  }));
  return &root->gameObject();
}

}  // namespace

void BlobSelectPopup::RegisterTemplate() { engine::Resources::RegisterTemplate(kId, BuildBlobSelectPopup); }

void BlobSelectPopup::OnOpened(const GuiMessages& messages) { VrelGuiPopup::OnOpened(messages); }

void BlobSelectPopup::StartOpenedAnimation() {
  // The flag is read anew at each opening and closing, so marking an open popup changes how it
  // closes.
  if (isTransition) {
    StartRoutine(VrelGuiPanel::CameraTransition(*this, true));
  } else {
    VrelGuiPopup::StartOpenedAnimation();
  }
}

void BlobSelectPopup::StartClosedAnimation() {
  if (isTransition) {
    StartRoutine(VrelGuiPanel::CameraTransition(*this, false));
  } else {
    VrelGuiPopup::StartClosedAnimation();
  }
}

void BlobSelectPopup::BackButton() {
  if (VrelPanelManagerBase* manager = VrelPanelManagerBase::Instance()) manager->CloseAllPopup(false);
}

}  // namespace game
