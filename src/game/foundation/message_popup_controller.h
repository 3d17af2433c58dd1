#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "game/foundation/gui_panel_id.h"
#include "game/foundation/message_button_type.h"
#include "game/foundation/vrel_gui_popup.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace game {

/// The screen of "Message Popup", the game's one general message box: a
/// localized text, a positive or a negative look, and the buttons asked for.
/// Open it through `GuiPanelManager::OpenMessagePopup`.
class MessagePopupController : public VrelGuiPopup {
 public:
  using ButtonType = MessageButtonType;
  struct ButtonObject {
    ButtonType type = ButtonType::Yes;
    engine::Handle<engine::ui::Button> button;
    /// The text key of the button's label, fetched each time it is shown.
    std::string labelKey;
  };

  static constexpr const char* MessageKeyEntry = "Message";
  static constexpr const char* MessageTypeEntry = "Type";
  static constexpr const char* ActiveButtonTypesEntry = "ActiveButtonTypes";
  static constexpr const char* kId = ScreenIds::kMessagePopup;
  static constexpr int kLayer = 100;

  engine::Handle<engine::ui::Text> messageBox;
  engine::Handle<engine::GameObject> negativeMessageObject;
  engine::Handle<engine::GameObject> positiveMessageObject;
  std::vector<ButtonObject> buttonObjects;
  std::map<ButtonType, engine::Handle<engine::ui::Button>> buttons;

  /// Registers the "Message Popup" template.
  static void RegisterTemplate();
  /// The text key of each button type's label.
  static const char* LabelKey(ButtonType type);

  void Init() override;
  /// Reads "Message", "Type" and "ActiveButtonTypes" (all three required).
  void OnOpened(const GuiMessages& messages) override;
  void SetPanel(const std::string& message, bool negativePopup, const std::vector<ButtonType>& activeButtonTypes);
  /// The dictionary's raw values; false (with a log line) when one is
  /// missing or of the wrong kind.
  bool SetPanel(const ValueTable& messages);
  /// The button shown for a type, for callers that bind their own actions.
  engine::ui::Button* Button(ButtonType type) const;
  void ClosePopup();
  /// Leaves a level for the menu behind the ink transition.
  void OpenCustomizationScreen();

 protected:
  void Awake() override;
  void OnEnable() override;
};

}  // namespace game
