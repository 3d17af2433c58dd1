#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "game/level/item_type.h"

namespace engine::ui {
class Text;
}  // namespace engine::ui

namespace game {

/// The count of a limited kind on its palette entry, "placed/limit", kept
/// up with every rebuild of the level; hidden for an unlimited kind (Null).
class LimitedItemCounter : public engine::Behaviour {
 public:
  ItemType Type() const { return type_; }
  /// Shows the counter exactly when the type is not Null.
  void SetType(ItemType type);

  engine::Handle<engine::ui::Text> textRenderer;

 protected:
  void Awake() override;
  void Update() override;

 private:
  ItemType type_ = ItemType::Null;
};

}  // namespace game
