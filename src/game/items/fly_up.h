#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math_types.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/singleton_behaviour.h"
#include "game/items/fly_up_targets.h"

namespace engine {
class Sprite;
}  // namespace engine

namespace engine::ui {
class Canvas;
class Image;
class RectTransform;
}  // namespace engine::ui

namespace game {

/// The HUD's layer of flying pictures: a collected item's picture flies in
/// 1/3 s from the blob's place on the screen to its HUD counter, and the HUD
/// redraws its counters when it lands. It keeps a pool of kPoolSize images
/// under its own stretched RectTransform (their anchors at its lower-left
/// corner), made when it first runs. Every flight ends in exactly one
/// UIHandler::UpdateTexts, also one that is dropped because the pool is in
/// use or stopped because the layer is switched off, so no counter is ever
/// left behind. Flights run on the scaled frame time. Main thread.
class FlyUp : public engine::SingletonBehaviour<FlyUp, engine::SingletonRules{
    .duplicate = engine::SingletonDuplicate::DestroyComponent, .search = engine::SingletonSearch::None}> {
 public:
  static constexpr int kPoolSize = 10;
  /// A canvas with the layer and the stand-in counters (see RegisterTemplates).
  static constexpr const char* kTemplate = "FlyUp";
  static constexpr const char* kImageTemplate = "FlyUpImage";

  /// The layer once it has woken; null before.
  static FlyUp* Instance() { return FindInstance(); }
  /// Registers kTemplate and kImageTemplate.
  static void RegisterTemplates();

  /// Starts one flight of `sprite` from `startPos` (the layer's anchored
  /// units: screen pixels over the canvas scale) to the first counter of
  /// `targetType`, or to the canvas origin when the HUD has none.
  void UseFlyUpObject(std::shared_ptr<engine::Sprite> sprite, engine::Vec2 startPos, FlyUpTypes targetType);
  /// The world position of the first target of that type; zero for none.
  engine::Vec3 TargetPosition(FlyUpTypes type) const;
  /// Where a flight from the world point starts: its point on the main
  /// camera's screen divided by the canvas scale. Nothing without a camera.
  std::optional<engine::Vec2> StartPointOf(engine::Vec3 world) const;

  int flyingCount() const { return static_cast<int>(flying_.size()); }
  int idleCount() const { return static_cast<int>(idle_.size()); }

  /// Set by the template: the image every pooled picture is a copy of, and
  /// its size (noted from the first copy when none is set).
  std::string flyUpImages = kImageTemplate;
  engine::Vec2 flyUpImagesSize{0};

 protected:
  void Start() override;
  /// Lands every flight at once: each image back in the pool, the HUD redrawn.
  void OnDisable() override;

 private:
  void EnsurePool();
  engine::Routine Fly(engine::Handle<engine::ui::Image> image, FlyUpTypes type);
  /// Takes the image out of the air and redraws the HUD.
  void Land(engine::ui::Image* image);
  engine::Vec2 AnchoredOf(engine::Vec3 world) const;

  std::vector<engine::Handle<engine::ui::Image>> idle_;
  std::vector<engine::Handle<engine::ui::Image>> flying_;
  std::vector<engine::Handle<FlyUpTargets>> targets;
  engine::Handle<engine::ui::Canvas> canvas;
  bool pooled_ = false;
};

/// Redraws the HUD's counters when there is a HUD.
void RedrawHudCounters();

}  // namespace game
