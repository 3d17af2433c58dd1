#pragma once

#include <array>
#include <memory>
#include <vector>

#include "game/items/level_item_pipe.h"

namespace engine {
class Sprite;
}  // namespace engine

namespace game {

/// The pictures of the pipes, platforms and spike obstacles, painted once at
/// start-up at the terrain's 134 pixels per cell. Platforms are blue-violet
/// with a cream landing pad; hazards are dark steel with a red accent.
struct ObstaclePictures {
  /// Pipe pieces by neighbour mask (Left 1, Right 2, Top 4, Bottom 8), with
  /// their outlines; the lone piece and the crossing share one picture.
  std::array<PipePicture, 16> pipes;
  std::vector<std::shared_ptr<engine::Sprite>> pipeDecor;

  /// Platform bodies (pivot at the foot, repeating once per cell) and their pad.
  std::vector<std::shared_ptr<engine::Sprite>> platformBodies;
  std::shared_ptr<engine::Sprite> platformTop;
  std::shared_ptr<engine::Sprite> platformGlow;
  std::shared_ptr<engine::Sprite> floatingBody;

  std::shared_ptr<engine::Sprite> spikeBody;
  std::shared_ptr<engine::Sprite> spikeCrown;
  std::shared_ptr<engine::Sprite> spikeFlash;
  std::shared_ptr<engine::Sprite> spikeMine;

  /// World sizes the templates are laid out by.
  static constexpr float kPipeHalfThickness = 44 / (134 / 2.1f);

  /// Paints and registers them (names under "items/obstacles/").
  static ObstaclePictures Make();
};

}  // namespace game
