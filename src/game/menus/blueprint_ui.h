#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "game/player/config_database.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace engine::ui {
class Image;
class RectTransform;
}  // namespace engine::ui

namespace game {

/// The blueprint badge of a level that holds one: the editor item it
/// unlocks, with a check once the player has collected it.
class Blueprint_UI : public engine::Behaviour {
 public:
  /// A badge for `type` centred in `parent`; its picture and collected mark
  /// are set on its first frame.
  static Blueprint_UI* Create(engine::ui::RectTransform& parent, UnlockableItems type);
  /// The stored key of a collected blueprint.
  static std::string CollectedKey(UnlockableItems type);

  bool collected() const { return _collected; }
  void SetCollected(bool value);
  UnlockableItems type() const { return type_; }
  void SetType(UnlockableItems value);
  void SetCollectedImage(bool enable);
  /// The item's picture from the configuration; the badge's own stays when
  /// the type or its picture is unknown.
  void SetPreviewImage();

  bool _collected = false;
  UnlockableItems type_ = UnlockableItems::None;
  engine::Handle<engine::ui::Image> previewImage;
  engine::Handle<engine::GameObject> collectedObject;
  engine::Handle<ConfigDatabase> config;

 protected:
  void Awake() override;
  void Start() override;
};

}  // namespace game
