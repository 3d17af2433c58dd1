#pragma once

#include <functional>
#include <memory>

#include "engine/core/behaviour.h"

namespace game {

/// Parameters handed to a menu when it opens; menus extend it.
class ActivateParams {
 public:
  virtual ~ActivateParams() = default;
};

/// Called by a menu activator once its own opening may proceed.
using ActivatorCallback = std::function<void()>;

/// A component beside a menu that runs something before the menu opens
/// (an animation, a check) and then calls the callback.
class MenuActivator {
 public:
  virtual ~MenuActivator() = default;
  virtual void OnActivate(ActivatorCallback callback) = 0;
};

/// A screen of the old menu stack (MenuManager). No screen of the game uses
/// it; the game's screens are panels and popups.
class Menu : public engine::Behaviour {
 public:
  virtual bool IsPopup() const = 0;
  virtual int UniqueID() = 0;
  virtual void OnActivate(const std::shared_ptr<ActivateParams>& activateParams) = 0;
  virtual void OnDeactivate() = 0;

  bool IsActive() const;
  /// Activates the object and calls OnActivate, through the object's menu
  /// activator when it has one.
  void Activate(std::shared_ptr<ActivateParams> activateParams);
  void Deactivate();
};

}  // namespace game
