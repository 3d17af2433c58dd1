/*
 * Assembles the root objects that screen templates start from. PanelRoot and PopupRoot both build
 * on AnimatedRoot and then add their own data component; Attach later links the finished screen
 * behaviour to that component and to the animator, so it has to run after the root is made.
 */
#include "game/foundation/screen_template.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/foundation/gui_animator_controlled_by_panel.h"
#include "game/foundation/gui_panel_data_container.h"
#include "game/foundation/gui_popup_data.h"
#include "game/foundation/palette.h"
#include "game/foundation/screen_animation.h"

namespace game {
engine::ui::RectTransform* ScreenTemplate::AnimatedRoot(const std::string& name, const std::string& scalePath) {
  engine::ui::RectTransform* root = engine::ui::RectTransform::Create(name);
  root->StretchToParent();
  root->gameObject().AddComponent<engine::ui::CanvasGroup>();
  // The child at scalePath does not exist yet; the content built later must use exactly this name
  // for the scaling to reach it.
  root->gameObject().AddComponent<engine::Animator>(ScreenAnimation::Controller(scalePath));
  return root;
}

engine::ui::RectTransform* ScreenTemplate::PanelRoot(const std::string& name, const std::string& scalePath) {
  engine::ui::RectTransform* root = AnimatedRoot(name, scalePath);
  root->gameObject().AddComponent<GuiPanelData>();
  return root;
}

engine::ui::RectTransform* ScreenTemplate::PopupRoot(const std::string& name, int layer, const std::string& scalePath) {
  engine::ui::RectTransform* root = AnimatedRoot(name, scalePath);
  auto* canvas = root->gameObject().AddComponent<engine::ui::Canvas>();
  // Without the override the nested canvas would sort with its parent and could not be raised
  // above other screens.
  canvas->SetOverrideSorting(true);
  // A canvas of its own needs its own raycaster for its controls to receive touches.
  root->gameObject().AddComponent<engine::ui::GraphicRaycaster>();
  root->gameObject().AddComponent<GuiPopupData>()->layer = layer;
  return root;
}

void ScreenTemplate::Attach(engine::ui::RectTransform& root, GuiPanel& screen) {
  // A root made by AnimatedRoot alone gets no container there, so this step is skipped unless the
  // caller added one.
  if (auto* container = root.gameObject().GetComponent<GuiPanelDataContainer>()) container->panel = &screen;
  // Screens of other types have no animator to receive and are left as they are.
  if (auto* animated = dynamic_cast<GuiAnimatorControlledByPanel*>(&screen)) {
    animated->animator = root.gameObject().GetComponent<engine::Animator>();
  }
}

void ScreenTemplate::AddBackdrop(engine::ui::RectTransform& root, float alpha) {
  engine::ui::Image* backdrop = engine::ui::DefaultControls::CreateImage(root);
  backdrop->gameObject().SetName("Backdrop");
  // Takes only the hue from the palette; the alpha is the caller's.
  backdrop->SetColor(Palette::text.WithAlpha(alpha));
  backdrop->rectTransform().StretchToParent();
}

}  // namespace game
