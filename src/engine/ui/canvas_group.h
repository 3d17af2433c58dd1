#pragma once

#include "engine/core/behaviour.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace engine::ui {

/// Fades and locks a whole subtree of UI. Its values multiply with those of
/// the enabled groups above it, up to one with `ignoreParentGroups`.
class CanvasGroup : public Behaviour {
 public:
  float alpha = 1;
  /// False: no Selectable below takes input.
  bool interactable = true;
  /// False: nothing below is hit by the raycaster; touches fall through.
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  /// The product of the alphas of the groups over `object` (itself included).
  static float AlphaOver(const GameObject& object);
  static bool AllowsInteraction(const GameObject& object);
  static bool AllowsRaycasts(const GameObject& object);
};

}  // namespace engine::ui
