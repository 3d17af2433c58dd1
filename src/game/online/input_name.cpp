/*
 * Asks for a nickname in a popup and stores it. The registered builder makes the window and hands
 * its field, warning and button to the component, and Init then ties the button to the check. A
 * refused name only shows the warning. An accepted one goes to the player data and the
 * preferences, after which the popup closes and the own levels panel opens.
 */
#include "game/online/input_name.h"

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/gui_panel_manager.h"
#include "game/foundation/screen_calls.h"
#include "game/foundation/screen_template.h"
#include "game/lab/lab_art.h"
#include "game/lab/lab_support.h"
#include "game/online/level_description_panel_controller.h"
#include "game/online/online_screen_parts.h"
#include "game/player/player_data.h"

namespace game {

using engine::Vec2;
using engine::ui::RectTransform;

namespace {

constexpr int kLayer = 50;

engine::GameObject* BuildInputName() {
  RectTransform* root = ScreenTemplate::PopupRoot(InputName::kId, kLayer, "Window");
  auto* popup = root->gameObject().AddComponent<InputName>();
  ScreenTemplate::Attach(*root, *popup);
  RectTransform* window = OnlineScreenParts::PopupWindow(*root, Vec2(1000, 620), "ID_NICKNAME_TITLE");
  engine::ui::Text* ask = LabArt::Label(*window, "Ask", "ID_NICKNAME_ASK", 38, LabArt::kInk, Vec2(0, 150), Vec2(860, 110));
  ask->wrap = true;
  engine::ui::InputField* field = engine::ui::DefaultControls::CreateInputField(*window, "", Vec2(760, 110));
  field->gameObject().SetName("InputField");
  RectTransform::Of(field->gameObject())->SetAnchoredPosition(Vec2(0, 20));
  // The cast yields null when the placeholder is absent or is not a text, and the hint is then
  // left out.
  if (auto* placeholder = dynamic_cast<engine::ui::Text*>(field->placeholder.Get()))
    LabArt::Localize(*placeholder, "ID_NICKNAME_HINT");
  popup->inputField = field;
  engine::ui::Text* warning = LabArt::Bold(LabArt::Label(*window, "Warning", "ID_NICKNAME_WARNING", 30,
                                                         engine::Color::FromHex(0xE0414F), Vec2(0, -72), Vec2(860, 50)));
  popup->warning = &warning->gameObject();
  // The click action is empty here because Init adds the real one.
  popup->submitButton = OnlineScreenParts::Button(*window, "Submit", "ID_OK", OnlineScreenParts::kGreen,
                                                  Vec2(0, -200), Vec2(400, 120), {});
  return &root->gameObject();
}

}  // namespace

void InputName::RegisterTemplate() { engine::Resources::RegisterTemplate(kId, BuildInputName); }

// The click handler holds a handle instead of a bare pointer, so a click that arrives after the
// popup is gone does nothing.
void InputName::Init() {
  VrelGuiPopup::Init();
  if (warning) warning->SetActive(false);
  engine::Handle<InputName> self(this);
  if (submitButton) {
    engine::Forever(submitButton->onClick().Add([self] {
      if (self) self->ValidateNickname();
    }));
  }
}

// Length counts UTF-16 units, not bytes: six emoji of two units each make 12 and pass, seven make
// 14 and fail.
bool InputName::IsNickname(std::string_view name) {
  return !name.empty() && LevelDescriptionPanelController::Utf16Length(name) <= kMaxLength &&
         name.find(';') == std::string_view::npos && OnlineScreenParts::CheckStringValid(name);
}

void InputName::ValidateNickname() {
  // A missing field reads as an empty name, which IsNickname refuses.
  const std::string name = inputField ? inputField->text() : std::string();
  if (!IsNickname(name)) {
    if (warning) warning->SetActive(true);
    return;
  }
  // Player data may be absent; the preference is written either way. Both come before the panel
  // opens, so the new name is already in place by then.
  if (PlayerData* data = LabSupport::playerData()) data->SetNickName(name);
  engine::PlayerPrefs::SetString(kNickNameKey, name);
  engine::PlayerPrefs::Flush();
  if (warning) warning->SetActive(false);
  if (GuiPanelManager* panels = GuiPanelManager::Instance()) panels->ClosePopup(kId);
  ScreenCalls::OpenPanel(ScreenIds::kOwnLevelsPanel);
}

}  // namespace game
