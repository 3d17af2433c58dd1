#pragma once

#include <functional>
#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/singleton_behaviour.h"
#include "game/foundation/panel_camera_transition.h"

namespace engine {
class Material;
}  // namespace engine

namespace game {

class ApplyImgEffectToCam;

using TransOutEnded = std::function<void()>;
using TransInEnded = std::function<void()>;
using TransEnded = std::function<void()>;

/// The camera-side screen cover: it covers or uncovers the image of the
/// camera on its own object by running "_Cutoff" of its transition material
/// (0: the image unchanged, 1: covered with ink) through an
/// `ApplyImgEffectToCam`. Transitions run on game time, so they hold while
/// the time scale is 0.
class CameraTransitioner : public PanelCameraTransition {
 public:
  /// Raised at the end of a transition that ran its course (not one that
  /// another transition stopped), in the routine phase. Shared by every
  /// transitioner of the run; subscribers keep a `ScopedConnection`.
  static engine::Sink<> OnTransOutEnded() { return engine::Sink(onTransOutEnded_); }
  static engine::Sink<> OnTransInEnded() { return engine::Sink(onTransInEnded_); }
  /// Right after either of the two above.
  static engine::Sink<> OnTransEnded() { return engine::Sink(onTransEnded_); }

  /// The recorded transitioner, else the first in the loaded scenes (then
  /// recorded); null when there is none. It never records itself.
  static CameraTransitioner* Instance() {
    return engine::FindSingleton<CameraTransitioner>(engine::SingletonSearch::All);
  }

  /// Covers the image over `transitionTime` seconds ("_Cutoff" 0 to 1).
  void TransitionOut(float transitionTime) override;
  /// Uncovers it over `transitionTime` seconds ("_Cutoff" 1 to 0).
  void TransitionIn(float transitionTime) override;
  /// Covers the image at once and leaves it covered.
  void GoFullBlack();
  /// True while a transition runs, and after GoFullBlack until one has ended.
  bool InTransition() const { return inTransition; }

  /// Set before the object wakes; the game's ink cover when left empty.
  std::shared_ptr<engine::Material> transitionMaterial;
  /// Set before the object wakes, or one is added to the object.
  engine::Handle<ApplyImgEffectToCam> imgEffectScript;

  /// The transitioner's own copy of the material, which the transition animates.
  const std::shared_ptr<engine::Material>& instancedMaterial() const { return instancedTransMat; }

 protected:
  void Awake() override;

 private:
  static engine::Event<> onTransOutEnded_;
  static engine::Event<> onTransInEnded_;
  static engine::Event<> onTransEnded_;

  void MakeInstancedMaterial();
  void StartTransition(float from, float to, float transitionTime);
  engine::Routine Transition(float from, float to, float transitionTime);
  void SetEffectEnabled(bool enabled);

  std::shared_ptr<engine::Material> instancedTransMat;
  bool inTransition = false;
  // The wait between reaching the end value and showing the scene again.
  const float cameraWait = 0.1f;
};

}  // namespace game
