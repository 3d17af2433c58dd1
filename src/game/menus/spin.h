#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/anim/animation_curve.h"
#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/math_types.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace engine::ui {
class Button;
class Image;
class RectTransform;
}  // namespace engine::ui

namespace game {

/// One slice of the reward wheel.
struct Sector {
  /// Angular size in degrees; the slices of a wheel add up to 360.
  int degree = 0;
  /// Weight in the video spin's draw, in percent.
  int chancePercent = 0;
  engine::Color color;
  std::string text;
  /// The coin factor paid when the wheel stops here (1 or more).
  int multiplyAmount = 1;
};

/// The reward wheel of the results' win page: one spin per opening of the
/// page multiplies the won run's coins. A spin costs a rewarded video; every
/// sixth one and the tutorial's are free and land on slice 2 or 3. When the
/// wheel stops it raises the run's reward-multiplier event of the game state
/// controller with the slice's factor; at the very end of the sequence it
/// raises RunAfterReward. Everything runs on scaled frame time, on this
/// object.
class Spin : public engine::Behaviour {
 public:
  static constexpr int FULL_CIRCLE = 360;
  /// A plain stored int: video spins since the last free one.
  static constexpr const char* kSpinCountKey = "spinCount";
  /// Video spins before a free one.
  static constexpr int kVideoSpinsPerFreeSpin = 5;

  /// The slices in wheel order; at least four (free spins use 2 and 3).
  std::vector<Sector> Pie;
  float spinSpeed = 4;
  /// Seconds of the turning phase.
  float spinTime = 4;
  /// The speed profile of the turning phase over 0..1.
  engine::AnimationCurve animCurve = engine::AnimationCurve::Linear(0, 1, 1, 0);
  float curveIntegral = 0;
  float actualSpeed = 0;
  /// (slice, chance), ascending by chance.
  std::vector<std::pair<int, double>> sectorIDWithChance;
  /// The slice images, by slice index (made by Layout).
  std::vector<engine::Handle<engine::ui::Image>> SectorObjects;
  /// The part that turns.
  engine::Handle<engine::ui::RectTransform> SpiningObject;
  engine::Handle<engine::ui::RectTransform> SectorHolder;
  engine::Handle<engine::ui::RectTransform> TextHolder;
  /// The face a slice is drawn with (a disc that the slice fills a share of).
  engine::Handle<engine::ui::Image> SectorTemplate;
  /// Locked while the wheel turns.
  std::vector<engine::Handle<engine::ui::Button>> buttons;
  /// Shown until the wheel stops.
  engine::Handle<engine::GameObject> trail;
  /// What "open" shows and hides: the wheel itself, under this object, so
  /// that the sequence outlives the hiding.
  engine::Handle<engine::ui::RectTransform> wheel;

  /// The wheel button: free for the tutorial and for every sixth spin,
  /// else VideoSpin.
  void SpinButton(bool tutorial);
  /// Asks for a rewarded video and spins on its reward; nothing once a spin
  /// has started since the last enable.
  void VideoSpin();
  /// Starts a spin that stops inside `sector`.
  void StartSpin(int sector);
  void CalculateSpinSpeed(int targetSector);
  bool AlreadySpinned() const { return alreadySpinned; }
  /// The wheel's close button: the wheel stays as "open" as a spin leaves it.
  void CloseSpin() { SetOpen(true); }
  bool isOpen() const { return open_; }
  /// The slice a draw of `r` (0..99) picks from (slice, chance) pairs in
  /// ascending order of chance: the first whose running sum exceeds `r`,
  /// else slice 0.
  static int DrawSector(const std::vector<std::pair<int, double>>& sorted, int r);
  /// The rotation (degrees, 0..360) that brings slice offset `degrees`
  /// under the pointer.
  static float RestingRotation(float degrees);

  /// At once, at the very end of a spin.
  engine::Sink<> RunAfterReward() { return engine::Sink(runAfterReward_); }
  /// The slice of the spin under way (or last), -1 before any.
  int targetSector() const { return target_; }

  /// Lays the slices and their labels out on the wheel from `Pie`.
  void Layout();

 protected:
  void Start() override;
  void OnEnable() override;

 private:
  engine::Routine Turn(int sector);
  engine::Routine Win(int sector);
  engine::Routine Pop(bool open);
  void SetOpen(bool open);
  void SetButtons(bool interactable);
  int FreeSector();
  float WheelRotation() const;

  bool alreadySpinned = false;
  bool open_ = false;
  int target_ = -1;
  float targetRotation_ = 0;
  engine::Event<> runAfterReward_;
  engine::RoutineHandle turning_;
  engine::RoutineHandle pop_;
};

}  // namespace game
