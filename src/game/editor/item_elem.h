#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace engine::ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace game {

class LimitedItemCounter;

/// Where a palette entry stands in the catalogue: its category and its
/// index there (entries the palette leaves out count too).
class ItemIndex : public engine::Behaviour {
 public:
  int category = 0;
  int id = 0;
};

/// One entry of the item palette: the kind's picture on a card, a lock with
/// the level that unlocks it, a "new" badge, and the count of a limited
/// kind. The whole card is its button.
class itemElem : public engine::Behaviour {
 public:
  /// A hidden card under `parent`, the palette's entry template.
  static itemElem* Build(engine::ui::RectTransform& parent);

  /// Marks the card as the palette's chosen one.
  void SetChosen(bool chosen);

  engine::Handle<engine::GameObject> unlocked;
  engine::Handle<engine::GameObject> locked;
  engine::Handle<engine::GameObject> newItem;
  engine::Handle<engine::GameObject> chosen;
  engine::Handle<engine::ui::Button> selectButton;
  std::vector<engine::Handle<engine::ui::Image>> previewImages;
  engine::Handle<engine::ui::Text> unlockText;
  engine::Handle<LimitedItemCounter> counter;
};

}  // namespace game
