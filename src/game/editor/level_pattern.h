#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace engine {
class Texture;
}  // namespace engine

namespace engine::ui {
class Button;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace game {

class VrelAtlas;

/// One pattern of the library: its map, its name and a delete button; a
/// tap on the card chooses it. Its object is named after the pattern.
class LevelPattern : public engine::Behaviour {
 public:
  using Choose = std::function<void(const VrelAtlas&)>;

  /// A card under `parent` showing `picture`; a tap hands the grid to
  /// `choose`. None for an empty name or no grid.
  static LevelPattern* Create(std::shared_ptr<const VrelAtlas> grid, const std::string& name,
                              std::shared_ptr<engine::Texture> picture, engine::ui::RectTransform& parent, Choose choose);

  engine::ui::Button* DeleteButton() const { return deleteButton.Get(); }
  const std::string& patternName() const { return patternName_; }
  const std::shared_ptr<const VrelAtlas>& grid() const { return grid_; }

  /// The size of a card, reference pixels, and the share of it the map takes.
  static constexpr float kCardWidth = 250;
  static constexpr float kCardHeight = 200;
  static constexpr float kMapWidth = 226;
  static constexpr float kMapHeight = 113;

  engine::Handle<engine::ui::Text> name;
  engine::Handle<engine::ui::Button> deleteButton;

 private:
  std::string patternName_;
  std::shared_ptr<const VrelAtlas> grid_;
  engine::ScopedConnection chooseClick_;
};

}  // namespace game
