#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math_types.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui

namespace game {

enum class ValueDisplayType { None = 0, Percent = 1, Value = 2 };
enum class ProgressBarDirection { Horizontal = 0, Vertical = 1 };

/// The game's bar for energy, stars, level progress and ranks: a fill inside
/// a bordered frame, markers at chosen fractions and an optional value text.
/// The range runs from `MinValue` over a span; every write clamps and redraws
/// at once.
class ProgressBar : public engine::Behaviour {
 public:
  /// Builds a marker under the given container; it is placed and activated
  /// by the bar.
  using MarkerBuilder = std::function<engine::GameObject*(engine::ui::RectTransform& container)>;

  /// A bar in the game's look (rounded frame with a light outline, rounded
  /// fill, a centred value text) under `parent`, centred, range 0..100.
  static ProgressBar* Build(engine::ui::RectTransform& parent, engine::Vec2 size, engine::Color fillColor,
                            ValueDisplayType displayType = ValueDisplayType::Percent);

  /// The value above the low end (what fills the bar); writing takes an
  /// absolute value of the range, clamps it and redraws.
  virtual float CurrentValue() const { return currenValue - minValue; }
  virtual void SetCurrentValue(float value);
  /// The top of the range; writing sets the span above the low end (a
  /// negative span becomes 0).
  virtual float MaxValue() const { return maxValue + minValue; }
  virtual void SetMaxValue(float span);
  virtual float MinValue() const { return minValue; }
  virtual void SetMinValue(float value);
  /// Lays out the fill and writes the value text.
  virtual void UpdateProgress();

  /// The filled share of the range, 0..1 (0 for an empty range).
  float Ratio() const;
  /// Sets all three values at once, validating once.
  void SetRange(float min, float span, float current);

  /// Puts a marker at each fraction of the bar (replacing earlier ones).
  void CreateMarkers(const std::vector<float>& values);
  void DestroyMarkers();
  /// Shows or hides the value display; the text follows at the next value
  /// change.
  void SetDisplayType(ValueDisplayType newType);
  /// The world point at `ratio` (clamped to 0..1) along the bar.
  engine::Vec2 GetWorldPosition(float ratio) const;

  engine::Handle<engine::ui::RectTransform> progressTransform;
  /// Inset of the fill from the edges; kept at 0 or above.
  engine::Vec2 borderOffset{0};
  MarkerBuilder progressMarker;
  engine::Vec2 markerOffset{0};
  std::vector<float> markers;
  engine::Handle<engine::ui::RectTransform> markersTransform;
  engine::Handle<engine::GameObject> ValueDisplay;
  engine::Handle<engine::ui::Text> progressText;
  bool simpleValue = false;
  /// Change it through SetDisplayType once the bar is awake.
  ValueDisplayType displayType = ValueDisplayType::None;
  /// Shown instead of the number at the ends of the range when not empty.
  std::string minValueString;
  std::string maxValueString;
  ProgressBarDirection direction = ProgressBarDirection::Horizontal;

  /// As set up before the bar wakes; afterwards use the setters.
  float currenValue = 0;
  float minValue = 0;
  float maxValue = 100;

 protected:
  void Awake() override;

 private:
  void Validate();
  float Fraction() const;
  std::string ValueString(float fraction) const;
};

}  // namespace game
