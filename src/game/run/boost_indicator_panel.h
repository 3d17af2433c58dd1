#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class RectTransform;
}

namespace game {

/// The part of the run's HUD that shows the active boosts: anti-gravity,
/// jetpack and light speed, each a badge that appears when its boost starts
/// and plays its disappearing animation for a second when it ends. Jetpack
/// and light speed follow the run's pickup events; anti-gravity follows the
/// blob's gravity flag, so every flip lights it (jellies and checkpoint
/// continues too). A boost that starts again while its badge is
/// disappearing keeps the badge.
class BoostIndicatorPanel : public engine::Behaviour {
 public:
  /// The animator parameter of every badge.
  static constexpr const char* kDisappear = "Disappear";
  /// How long a badge disappears before it is hidden, in game seconds.
  static constexpr float kHideSeconds = 1;
  /// Localization keys of the badges' labels.
  static constexpr const char* kAntiGravityKey = "ID_BOOST_ANTIGRAVITY";
  static constexpr const char* kJetPackKey = "ID_BOOST_JETPACK";
  static constexpr const char* kLightSpeedKey = "ID_BOOST_LIGHTSPEED";

  /// Builds the panel with its three badges under `parent`, anchored to
  /// its left edge a little above the middle, and returns it.
  static BoostIndicatorPanel* Build(engine::ui::RectTransform& parent);

  void SpeedActivation(bool onoff);
  void JetPackActivation(bool onoff);
  void AntiGravityActivation(bool onoff);

  engine::Handle<engine::GameObject> antiGravityPanel;
  engine::Handle<engine::GameObject> jetPackPAnel;
  engine::Handle<engine::GameObject> speedPanel;
  bool antiGravityActivated = false;
  bool antiGravityIndicatorShown = false;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

 private:
  struct Badge {
    engine::Handle<engine::GameObject>* panel;
    engine::RoutineHandle hide;
  };
  void Activate(Badge& badge, bool onoff);
  engine::Routine Hide(engine::Handle<engine::GameObject> panel);

  Badge antiGravity_{&antiGravityPanel, {}};
  Badge jetPack_{&jetPackPAnel, {}};
  Badge speed_{&speedPanel, {}};
  engine::ScopedConnection jetPackPickUp_;
  engine::ScopedConnection lightSpeedPickUp_;
};

}  // namespace game
