#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine::ui {
class RectTransform;
}  // namespace engine::ui

namespace game {

/// On a canvas: on elongated screens (longer side over shorter side above
/// 2) keeps the container clear of the screen's rounded, notched ends.
class iPhoneXFix : public engine::Behaviour {
 public:
  static constexpr float topOffest = 70;
  static constexpr float bottomOffest = 45;

  /// Whether the screen is elongated.
  static bool IsiPhoneX();

  engine::Handle<engine::ui::RectTransform> container;

 protected:
  void Awake() override;
};

}  // namespace game
