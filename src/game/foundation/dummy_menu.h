#pragma once

#include <optional>

#include "game/foundation/menu.h"

namespace game {

/// A menu that is never a popup and does nothing when it opens or closes.
/// Its id is handed out on first request from a counter shared by all dummy
/// menus: -1, -2, ...
class DummyMenu : public Menu {
 public:
  bool IsPopup() const override { return false; }
  int UniqueID() override;
  void OnActivate(const std::shared_ptr<ActivateParams>&) override {}
  void OnDeactivate() override {}

 private:
  std::optional<int> id_;
};

}  // namespace game
