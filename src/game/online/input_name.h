#pragma once

#include "engine/core/object.h"
#include "game/foundation/screen_ids.h"
#include "game/foundation/vrel_gui_popup.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace engine::ui {
class Button;
class InputField;
}  // namespace engine::ui

namespace game {

/// "Input Name Popup": asks for the nickname that own levels and uploads
/// carry. A name that the word check refuses, that is empty, longer than
/// kMaxLength or holds ";" shows the warning and the popup stays.
class InputName : public VrelGuiPopup {
 public:
  static constexpr const char* kId = ScreenIds::kInputNamePopup;
  static constexpr const char* kNickNameKey = "nickName";
  /// In UTF-16 code units.
  static constexpr std::size_t kMaxLength = 12;

  /// Registers the "Input Name Popup" template.
  static void RegisterTemplate();

  engine::Handle<engine::ui::InputField> inputField;
  engine::Handle<engine::ui::Button> submitButton;
  engine::Handle<engine::GameObject> warning;

  /// Ties the submit button and hides the warning, once.
  void Init() override;
  void ValidateNickname();
  static bool IsNickname(std::string_view name);
};

}  // namespace game
