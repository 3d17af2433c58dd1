#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/math_types.h"
#include "engine/core/object.h"

namespace engine::ui {
class Image;
class RectTransform;
}  // namespace engine::ui

namespace game {

/// The lamp on the main hub's cloud button: red while the cloud store
/// reports an error, cyan while it works, green after a success. It keeps the
/// last colour set.
class CloudSaveIndicator : public engine::Behaviour {
 public:
  static constexpr engine::Color kError = engine::Color(1, 0, 0, 1);
  static constexpr engine::Color kProgress = engine::Color(0, 1, 1, 1);
  static constexpr engine::Color kSuccess = engine::Color(0, 1, 0, 1);

  /// A lamp `size` units wide (rim, light and gloss) under `parent`.
  static CloudSaveIndicator* Build(engine::ui::RectTransform& parent, float size);

  engine::Handle<engine::ui::Image> image;

  void IndicateError();
  void IndicateProgress();
  void IndicateSuccess();
};

}  // namespace game
