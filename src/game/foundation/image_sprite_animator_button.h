#pragma once

#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/ui/event_handlers.h"

namespace engine {
class Sprite;
}  // namespace engine

namespace engine::ui {
class Image;
}  // namespace engine::ui

namespace game {

/// A flipbook on a UI image that plays while enabled: the default sprites,
/// or the selected ones while the pointer is held on it.
class ImageSpriteAnimatorButton : public engine::Behaviour,
                                  public engine::ui::IPointerDownHandler,
                                  public engine::ui::IPointerExitHandler {
 public:
  void StartAnimation();
  /// Stops the flipbook and rewinds it.
  void StopAnimation();

  void OnPointerDown(engine::ui::PointerEventData& e) override;
  void OnPointerExit(engine::ui::PointerEventData& e) override;

  std::vector<std::shared_ptr<engine::Sprite>> defaultSprites;
  /// At least as long as `defaultSprites`.
  std::vector<std::shared_ptr<engine::Sprite>> selectedSprites;
  /// Seconds of game time per picture.
  float secBetweenSprites = 0.1f;
  int index = 0;
  bool isOnPointerDown = false;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine Flip();

  engine::Handle<engine::ui::Image> image_;
  engine::RoutineHandle sequence_;
};

}  // namespace game
