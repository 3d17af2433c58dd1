#pragma once

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

struct Recipe;

/// The streak a running blob leaves behind, in its recipe's colours: its
/// jelly at the blob, fading through its accent. The run swaps it in for the
/// blob's plain streak.
class RecipeTrail {
 public:
  /// Seconds a point of the streak lives.
  static constexpr float kTime = 0.3f;

  /// Registers one trail template per recipe of the shipped configuration,
  /// under the recipe's `trailObject` path. A copy is drawn from the live
  /// configuration's recipe of that path.
  static void RegisterTemplates();
  /// A trail object for the recipe at `recipeIndex`.
  static engine::GameObject* Build(const Recipe& recipe, int recipeIndex);
};

}  // namespace game
