#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/ui/selectable.h"

namespace engine {
class Sprite;
}  // namespace engine

namespace engine::ui {

class Image;
class Text;

/// A control that shows the chosen option and, when tapped, opens a list of
/// all options over everything else (with a blocker behind it that closes
/// the list when tapped outside). Choosing an option closes the list.
class Dropdown : public Selectable, public IPointerClickHandler, public ISubmitHandler {
 public:
  struct OptionData {
    std::string text;
    std::shared_ptr<Sprite> image;
  };

  std::vector<OptionData> options;
  Handle<Text> captionText;
  Handle<Image> captionImage;
  /// The open list's rows, canvas units.
  float itemHeight = 90;
  int itemFontSize = 40;
  /// Rows shown before the list scrolls.
  int maxVisibleItems = 5;
  /// Raised at once with the new index when the choice changes: from a tap
  /// on an option (in the event system's pass, before Update) or from
  /// `SetValue`.
  Sink<int> onValueChanged() { return Sink(onValueChanged_); }

  int value() const { return value_; }
  /// Clamped to the options; updates the caption.
  void SetValue(int index) { Set(index, true); }
  void SetValueWithoutNotify(int index) { Set(index, false); }
  void AddOptions(const std::vector<std::string>& texts);
  void ClearOptions();
  /// Shows the current option in the caption.
  void RefreshShownValue();
  void Show();
  void Hide();
  bool isExpanded() const { return list_ != nullptr; }

  void OnPointerClick(PointerEventData& e) override;
  void OnSubmit(BaseEventData& e) override;

 protected:
  void OnDisable() override;

 private:
  void Set(int index, bool notify);

  int value_ = 0;
  Handle<GameObject> list_;
  Handle<GameObject> blocker_;
  // The open list hangs under the root canvas, not under the dropdown: its
  // buttons may outlive it.
  std::vector<ScopedConnection> listClicks_;
  Event<int> onValueChanged_;
};

}  // namespace engine::ui
