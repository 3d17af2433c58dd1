#pragma once

#include <functional>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/math_types.h"
#include "engine/core/object.h"

namespace engine::ui {
class RectTransform;
}  // namespace engine::ui

namespace game {

struct Recipe;

/// How one recipe's blob looks: its jelly, its belly and the accent of its
/// decoration, all from the recipe's liquids.
struct BlobLook {
  enum class Feature { Spots, Wave, Horns, Sprout, Stripes, Storm, Toxic, Wisp, Crystals, Rainbow };
  engine::Color body;
  engine::Color belly;
  engine::Color accent;
  Feature feature = Feature::Spots;

  /// The look of a configured recipe: a hand-made one for the game's own
  /// recipes, otherwise one mixed from the recipe's liquids and its index.
  static BlobLook Of(const Recipe& recipe, int recipeIndex);
};

/// The animated blob of the menus, the glasses, the recipe book and the
/// machine: a glossy jelly drop with a face, drawn from shapes in its
/// recipe's colours. Its state decides how it moves and what its face says;
/// it breathes, blinks and looks ahead in every awake state. Game time.
class UICharacterController : public engine::Behaviour {
 public:
  enum class UICharacterStates { Idle = 0, Happy = 1, Sad = 2, Sleeping = 3, Hungry = 4, none = 30 };

  /// The width the figures' templates are drawn at; a figure shown smaller
  /// is scaled down, so it stays sharp.
  static constexpr float kTemplateSize = 260;

  /// Registers one figure template per recipe of the shipped configuration,
  /// under the recipe's `UICharacter` path. A copy is drawn from the live
  /// recipe of that path (its index decides the look of a recipe without a
  /// hand-made one), `kTemplateSize` wide, in Idle.
  static void RegisterTemplates();

  /// A blob of the recipe, `size` canvas units wide, standing with its
  /// feet at the parent's centre, in Idle: a copy of the recipe's figure
  /// template (`Recipe::UICharacter`). A recipe that names no figure logs
  /// one line and is drawn from its liquids all the same.
  static UICharacterController* Create(const Recipe& recipe, int recipeIndex, engine::ui::RectTransform& parent,
                                       float size);
  /// The grey blob of a failed mix, with crossed eyes; not animated.
  static engine::ui::RectTransform* CreateDead(engine::ui::RectTransform& parent, float size);

  /// Starts over in `state` (the breathing and blinking restart).
  void Initialize(UICharacterStates state);
  /// Only while the blob is shown: a hidden blob keeps its earlier state.
  void ChangeState(UICharacterStates state);
  /// Holds the blob still in its current pose (while shown).
  void Pause();
  UICharacterStates currentState = UICharacterStates::Idle;
  bool paused() const { return paused_; }

  /// Range of seconds between its little sounds while Idle or Happy.
  engine::Vec2 randomTime{5, 10};
  /// Asked before each little sound (a glass lets only its selected blob
  /// sound); none: always.
  std::function<bool()> soundAllowed;

 protected:
  void Awake() override;
  void Update() override;

 private:
  friend struct BlobFigureBuilder;
  static UICharacterController* Draw(const Recipe& recipe, int recipeIndex, engine::ui::RectTransform* parent,
                                     float size);
  void ShowFace();
  void PlaySound();

  engine::Handle<engine::ui::RectTransform> body_;
  engine::Handle<engine::ui::RectTransform> shadow_;
  engine::Handle<engine::ui::RectTransform> eyes_;
  engine::Handle<engine::ui::RectTransform> pupils_[2];
  engine::Handle<engine::ui::RectTransform> happyEyes_;
  engine::Handle<engine::ui::RectTransform> sleepyEyes_;
  engine::Handle<engine::ui::RectTransform> lids_;
  engine::Handle<engine::ui::RectTransform> smile_;
  engine::Handle<engine::ui::RectTransform> frown_;
  engine::Handle<engine::ui::RectTransform> openMouth_;
  engine::Handle<engine::ui::RectTransform> snore_;
  float size_ = 100;
  float clock_ = 0;
  float blinkIn_ = 2;
  float blinkLeft_ = 0;
  float soundIn_ = 5;
  bool paused_ = false;
};

}  // namespace game
