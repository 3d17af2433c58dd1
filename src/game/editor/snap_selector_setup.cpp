/*
 * Fills the list once and listens to page turns while enabled.
 */
#include "game/editor/snap_selector_setup.h"

#include "game/editor/scroll_snap_list.h"

namespace game {

void SnapSelectorSetup::Start() {
  ScrollSnapList* pages = list.Get();
  if (built_ || !pages || !BuildPages(*pages)) return;
  built_ = true;
  // An OnEnable before this point returned early for want of pages, so it is run here.
  OnEnable();
}

void SnapSelectorSetup::OnEnable() {
  ScrollSnapList* pages = list.Get();
  if (!pages || !built_) return;
  pages->SetPage(CurrentChoice());
  pageChanged_ = pages->OnPageChanged().Add([this](int page) { OnPageChanged(page); });
}

void SnapSelectorSetup::OnDisable() { pageChanged_ = {}; }

}  // namespace game
