#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine::ui {
class Text;
}  // namespace engine::ui

namespace game {

/// Keeps the vertical clipping band (world y) of a text's material up to
/// date, so a rolling column shows only inside its window.
class CountingTextSetter : public engine::Behaviour {
 public:
  static constexpr const char* yUpperLimitPropertyName = "_WorldYUpperLimit";
  static constexpr const char* yLowerLimitPropertyName = "_WorldYLowerLimit";

  engine::Handle<engine::ui::Text> text;
  float yUpper = -165;
  float yLower = -315;

 protected:
  void Update() override;
};

}  // namespace game
