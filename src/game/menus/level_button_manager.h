#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/singleton_behaviour.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace engine::ui {
class RectTransform;
}  // namespace engine::ui

namespace game {

class LevelButton;
class LockGate;

/// The level map's builder, on the map's scrolled content: star gates in map
/// order, each carrying the buttons of its ten levels along a winding path,
/// then the end of the world (its last tube, or a sign that more levels are
/// coming). It numbers and names the buttons for the shown world, shows the
/// gates that world needs and places the blueprint icons.
class LevelButtonManager : public engine::SingletonBehaviour<LevelButtonManager, engine::SingletonRules{
    .duplicate = engine::SingletonDuplicate::Keep}> {
 public:
  static constexpr int kLevelsPerGate = 10;
  static constexpr float kLeftPad = 160;
  static constexpr float kGateWidth = 330;
  static constexpr float kButtonSpacing = 240;
  static constexpr float kSectionWidth = kGateWidth + kLevelsPerGate * kButtonSpacing;
  /// A world of this many levels or more is complete: no "coming soon".
  static constexpr int kCompleteWorld = 100;

  /// The recorded builder, else the first in the scene.
  static LevelButtonManager* Instance() { return FindInstance(); }
  /// A level's name from its configured entry: everything up to and
  /// including the first "Levels/" goes.
  static std::string LevelName(const std::string& entry);
  /// The stars of the shown world that open gate `number`.
  static int GateTarget(int number) { return number * 20; }
  /// The path's height at `x` on the map.
  static float PathY(float x);

  /// Shown while the world has fewer than `kCompleteWorld` levels; `endTube`
  /// otherwise.
  engine::Handle<engine::GameObject> comingSoon;
  engine::Handle<engine::GameObject> endTube;
  /// Every gate of the map, shown or hidden, in map order.
  std::vector<engine::Handle<LockGate>> lockGates;
  std::map<std::string, engine::Handle<LevelButton>> initializedLevelButtons;
  /// The shown buttons of the last build, in map order.
  std::vector<engine::Handle<LevelButton>> buttons;
  engine::Handle<engine::ui::RectTransform> path;
  /// The tutorial highlight was opened during the current build.
  bool tutorialHighlighted = false;

  /// Builds the map for world `packId`: a gate for every started group of
  /// ten levels, a button for every level.
  void InitBUttons(int packId);
  /// Re-evaluates every gate.
  void SetLockGates();
  /// The shown gate of that number, or null.
  LockGate* GateNumbered(int number) const;
  /// Makes gates (with their ten buttons each) until there are `count`.
  void EnsureGates(int count);

 protected:
  void OnEnable() override;

 private:
  void LayPath();
  float endX_ = 0;
};

}  // namespace game
