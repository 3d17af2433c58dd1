#pragma once

#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/math_types.h"
#include "engine/ui/ui_mesh.h"

namespace engine {
class Material;
}  // namespace engine

namespace engine::ui {

class Canvas;
class RectTransform;

/// Something a canvas draws: a coloured shape in its RectTransform. Graphics
/// draw in hierarchy order (later siblings over earlier ones) and may be hit
/// by the pointer when `raycastTarget` is set.
class Graphic : public Behaviour {
 public:
  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  /// Whether the pointer can hit it (and so block what lies under it).
  bool raycastTarget = true;
  /// Drawn through this material (null: the default); its values are read
  /// when the UI draws, so a behaviour may change them every frame.
  std::shared_ptr<Material> material;

  /// A colour multiplied over `color`, faded toward `target` over `duration`
  /// seconds of real time (buttons' tint). Zero duration: at once.
  void CrossFadeColor(Color target, float duration);
  Color tint() const { return tint_; }

  RectTransform& rectTransform() const;
  /// The canvas it draws in (the nearest enabled one above), or null.
  Canvas* canvas() const;

  /// Whether a screen point hits it. The base tests its rectangle; masks and
  /// groups above are tested by the raycaster.
  virtual bool Raycast(Vec2 screenPoint) const;
  /// Fills `mesh` with its geometry in local space, colour included (the
  /// tint and the groups' alpha are applied afterwards).
  virtual void PopulateMesh(UiMesh& mesh) const;
  /// The size it would like for layouts (its picture's or its text's);
  /// negative: no preference.
  virtual Vec2 preferredSize() const { return Vec2(-1); }

  /// UI system side: advances the tint fade.
  void Tick(float unscaledDelta);

 protected:
  void Awake() override;

 private:
  Color color_;
  Color tint_;
  Color tintFrom_;
  Color tintTarget_;
  float tintTime_ = 0;
  float tintDuration_ = 0;
};

}  // namespace engine::ui
