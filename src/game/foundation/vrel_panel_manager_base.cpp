#include "game/foundation/vrel_panel_manager_base.h"

#include "engine/anim/animator.h"
#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "game/foundation/gui_animator_controlled_by_panel.h"
#include "game/foundation/gui_panel_data_container.h"
#include "game/foundation/gui_popup_data.h"
#include "game/foundation/logger.h"
#include "game/foundation/screen_template.h"
#include "game/foundation/vrel_gui_popup.h"

namespace game {
namespace {

engine::Handle<VrelPanelManagerBase> gInstance;

}  // namespace

void VrelPanelManagerBase::RegisterTemplates() {
  engine::Resources::RegisterTemplate(kTutorialBlocker, [] {
    // Not a screen: the manager shows and hides it around tutorial steps.
    engine::ui::RectTransform* root = ScreenTemplate::AnimatedRoot(kTutorialBlocker, "");
    ScreenTemplate::AddBackdrop(*root, 0.35f);
    return &root->gameObject();
  });
  engine::Resources::RegisterTemplate(kBlockerPopup, [] {
    engine::ui::RectTransform* root = ScreenTemplate::PopupRoot(kBlockerPopup, kBlockerPopupLayer, "");
    ScreenTemplate::Attach(*root, *root->gameObject().AddComponent<VrelGuiPopup>());
    ScreenTemplate::AddBackdrop(*root, 0.45f);
    return &root->gameObject();
  });
}

VrelPanelManagerBase* VrelPanelManagerBase::Instance() {
  if (!gInstance) gInstance = engine::FindObjectOfType<VrelPanelManagerBase>(true);
  return gInstance.Get();
}

void VrelPanelManagerBase::Awake() {
  GuiPanelManager::Awake();
  hasBlockerTemplate_ = engine::Resources::HasTemplate(kTutorialBlocker);
}

void VrelPanelManagerBase::OpenTutorialPopup(float delay, TutorialStruct tutorial, OnTutorialOpening onOpening) {
  if (!tutorialBlocker_ && hasBlockerTemplate_) {
    tutorialBlocker_ = engine::Resources::Instantiate(kTutorialBlocker, popupRoot ? &popupRoot->transform() : nullptr);
  }
  if (tutorialBlocker_) {
    tutorialBlocker_->SetActive(true);
    tutorialBlocker_->transform().SetAsLastSibling();
    if (auto* animator = tutorialBlocker_->GetComponent<engine::Animator>()) {
      animator->SetBool(GuiAnimatorControlledByPanel::switchAnimationParameter, true);
    }
  } else {
    Logger::LogError("No template: ", kTutorialBlocker);
  }
  StartRoutine(ShowTutorialHand(delay, std::move(tutorial), std::move(onOpening)));
}

engine::Routine VrelPanelManagerBase::ShowTutorialHand(float delay, TutorialStruct tutorial,
                                                      OnTutorialOpening onOpening) {
  co_await engine::Seconds{delay};
  if (onOpening) onOpening();
  // Not recorded as open: the panel under it keeps its buttons (the target
  // among them) and the back key.
  OpenPopup(kTutorialPopup, ValueTable{{kTutorialEntry, true}});
  GuiPopupData* popup = IsLoadedPopup(kTutorialPopup) ? GetLoadedPopupWithId(kTutorialPopup) : nullptr;
  if (auto* view = popup ? dynamic_cast<TutorialStepView*>(popup->panel.Get()) : nullptr) view->ShowTutorial(tutorial);
}

void VrelPanelManagerBase::CloseTutorialPopup() {
  ClosePopup(kTutorialPopup);
  if (tutorialBlocker_) tutorialBlocker_->SetActive(false);
}

}  // namespace game
