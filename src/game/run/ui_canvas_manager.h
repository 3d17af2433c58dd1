#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/math_types.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace engine::ui {
class Text;
}  // namespace engine::ui

namespace game {

/// Switches from the run's canvas to the won or the lost one when the run
/// ends. Its first frame shows the run's canvas alone.
class UICanvasManager : public engine::Behaviour {
 public:
  void GameEnding(bool win);

  engine::Handle<engine::GameObject> uiCanvas;
  engine::Handle<engine::GameObject> winCanvas;
  engine::Handle<engine::GameObject> loseCanvas;

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::ScopedConnection ending_;
};

/// An energy read-out that blinks red while the amount is at or below the
/// critical level; its own colour is the text's at its first frame.
class IngameEnergyDisplay : public engine::Behaviour {
 public:
  void SetEnergyLevel(int amount);

  engine::Handle<engine::ui::Text> displayText;
  int criticalLevel = 2;
  float colorChangeFrequency = 0;
  int currentEnergyAmount = 0;

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Color defaultColor_;
  engine::Color currentColor_;
  float timer_ = 0;
};

}  // namespace game
