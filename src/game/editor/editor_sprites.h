#pragma once

#include <memory>

#include "engine/core/math_types.h"

namespace engine {
class Sprite;
}  // namespace engine

namespace game {

/// The editor's pictures, painted from shapes on first use: the outlines it
/// lays over the level and the icons of its controls (white, for tinting).
class EditorSprites {
 public:
  enum class Icon { Paint, Fill, Erase, Move, Select, Finish, Undo, Redo, Save, Play, Back, Camera, Cut, Copy, Paste, Delete,
                    Music, Colour, Patterns, Lock, Video, Close, Search };

  /// The frame around a picked item: a light rounded outline with a dark
  /// rim, readable on sky and on ground; drawn sliced at any size.
  static std::shared_ptr<engine::Sprite> Frame();
  /// The rectangle being selected: a pale wash inside a bright outline.
  static std::shared_ptr<engine::Sprite> SelectionArea();
  static std::shared_ptr<engine::Sprite> IconSprite(Icon icon);

  /// The colour of the selection outline and the frames.
  static constexpr engine::Color kSelection = engine::Color(1.0f, 0.85f, 0.25f);
};

}  // namespace game
