/*
 * Keeps a group of toggles exclusive by holding handles to them and clearing the on flag of the
 * others when one turns on. Dead handles are pruned whenever a toggle registers or unregisters and
 * are skipped everywhere else. The loops that may raise value events walk a copy of the list, so a
 * listener can register or unregister toggles meanwhile.
 */
#include "engine/ui/toggle_group.h"

#include <algorithm>

#include "engine/ui/toggle.h"

namespace engine::ui {

void ToggleGroup::RegisterToggle(Toggle* toggle) {
  std::erase_if(toggles_, [](const Handle<Toggle>& t) { return !t; });
  if (std::find(toggles_.begin(), toggles_.end(), toggle) == toggles_.end()) toggles_.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
  std::erase_if(toggles_, [toggle](const Handle<Toggle>& t) { return !t || t == toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool notify) {
  auto others = toggles_;
  for (const auto& other : others) {
    Toggle* t = other.Get();
    if (!t || t == toggle || !t->isOn_) continue;
    // The flag is written directly, so the graphic and the event have to be brought up to date by
    // hand.
    t->isOn_ = false;
    t->ShowGraphic();
    if (notify) t->onValueChanged_.Raise(false);
  }
}

bool ToggleGroup::AnyTogglesOn() const {
  return std::any_of(toggles_.begin(), toggles_.end(), [](const Handle<Toggle>& t) { return t && t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (const auto& t : toggles_) {
    if (t && t->isOn()) out.push_back(t.Get());
  }
  return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
  bool oldAllow = allowSwitchOff;
  allowSwitchOff = true;
  auto all = toggles_;
  for (const auto& t : all) {
    if (!t) continue;
    if (notify) t->SetIsOn(false);
    else t->SetIsOnWithoutNotify(false);
  }
  allowSwitchOff = oldAllow;
}

void ToggleGroup::Start() {
  std::vector<Toggle*> on = ActiveToggles();
  if (on.size() > 1) {
    // With A and B both on, A registered earlier, A stays and B goes off with its event raised.
    NotifyToggleOn(on.front());  // keep the first
  } else if (on.empty() && !allowSwitchOff) {
    for (const auto& t : toggles_) {
      if (t && t->isActiveAndEnabled()) {
        t->SetIsOn(true);
        break;
      }
    }
  }
}

}  // namespace engine::ui
