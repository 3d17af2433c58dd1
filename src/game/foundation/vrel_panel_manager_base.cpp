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
void VrelPanelManagerBase::RegisterTemplates() {
  engine::Resources::RegisterTemplate(kTutorialBlocker, [] {
    // Not a screen: the manager shows and hides it around tutorial steps.
    engine::ui::RectTransform* root = ScreenTemplate::AnimatedRoot(kTutorialBlocker, "");
    ScreenTemplate::AddBackdrop(*root, 0.35f);
    return &root->gameObject();
  });
  engine::Resources::RegisterTemplate(kBlockerPopup, [] {
    engine::ui::RectTransform* root = ScreenTemplate::PopupRoot(kBlockerPopup, kBlockerPopupLayer, "");
    // It covers a frozen game (a video plays over a paused screen), so it
    // opens and closes on real time.
    root->gameObject().GetComponent<engine::Animator>()->SetUpdateMode(engine::AnimatorUpdateMode::UnscaledTime);
    ScreenTemplate::Attach(*root, *root->gameObject().AddComponent<VrelGuiPopup>());
    ScreenTemplate::AddBackdrop(*root, 0.45f);
    return &root->gameObject();
  });
}

void VrelPanelManagerBase::OnAwake() {
  GuiPanelManager::OnAwake();
  hasBlockerTemplate_ = engine::Resources::HasTemplate(kTutorialBlocker);
}

void VrelPanelManagerBase::OpenTutorialPopup(float delay, TutorialStruct tutorial, OnTutorialOpening onOpening) {
  ShowBlocker();
  ++stepsOnTheirWay_;
  StartRoutine(ShowTutorialHand(delay, std::move(tutorial), std::move(onOpening)));
}

void VrelPanelManagerBase::ShowBlocker() {
  if (!tutorialBlocker_ && hasBlockerTemplate_) {
    tutorialBlocker_ = engine::Resources::Instantiate(kTutorialBlocker, popupRoot ? &popupRoot->transform() : nullptr);
  }
  if (!tutorialBlocker_) {
    Logger::LogError(std::string("No template: ") + kTutorialBlocker);
    return;
  }
  tutorialBlocker_->SetActive(true);
  tutorialBlocker_->transform().SetAsLastSibling();
  if (auto* animator = tutorialBlocker_->GetComponent<engine::Animator>()) {
    animator->SetBool(GuiAnimatorControlledByPanel::switchAnimationParameter, true);
  }
}

engine::Routine VrelPanelManagerBase::ShowTutorialHand(float delay, TutorialStruct tutorial,
                                                      OnTutorialOpening onOpening) {
  // Counted until handed over, also when the routine is stopped on the way.
  struct OnItsWay {
    engine::Handle<VrelPanelManagerBase> manager;
    void Arrived() {
      if (manager) --manager->stepsOnTheirWay_;
      manager.Reset();
    }
    ~OnItsWay() { Arrived(); }
  } step{this};
  co_await engine::Seconds{delay};
  if (onOpening) onOpening();
  GuiPopupData* popup = GetLoadedPopupWithId(kTutorialPopup);
  auto* view = popup ? dynamic_cast<TutorialStepView*>(popup->panel.Get()) : nullptr;
  // While a step is shown the popup is open and the new step waits there;
  // asking for the popup again would queue a second opening, which would
  // show an empty popup once the steps are over. A popup that is closing is
  // asked for again: it reopens from the queue when its close has ended.
  if (!view || !view->IsShowingStep()) OpenPopup(kTutorialPopup);
  step.Arrived();
  ShowBlocker();
  if (view) view->ShowTutorial(tutorial);
}

void VrelPanelManagerBase::CloseTutorialPopup() {
  ClosePopup(kTutorialPopup);
  if (tutorialBlocker_ && stepsOnTheirWay_ == 0) tutorialBlocker_->SetActive(false);
}

}  // namespace game
