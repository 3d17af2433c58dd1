/*
 * Builds a popup holding one button for each button type and, when opened, shows only those its
 * messages ask for. BuildMessagePopup creates the object tree and fills buttonObjects, which Awake
 * copies into a lookup by type. OnOpened passes the messages to SetPanel, which checks that text,
 * tone and button types are all there before it changes anything. Clicks are handled by the popup
 * itself: they quit, go to the main menu or close it.
 */
#include "game/foundation/message_popup_controller.h"

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/application.h"
#include "engine/render/sprites.h"
#include "engine/ui/button.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/gui_button.h"
#include "game/foundation/gui_panel_manager.h"
#include "game/foundation/localization_manager.h"
#include "game/foundation/logger.h"
#include "game/foundation/messenger.h"
#include "game/foundation/audio_config_database.h"
#include "game/foundation/palette.h"
#include "game/foundation/scene_messages.h"
#include "game/foundation/scene_names.h"
#include "game/foundation/screen_template.h"
#include "game/foundation/sound_manager.h"
#include "game/foundation/transition_effect_handler.h"

namespace game {
namespace {

namespace ui = engine::ui;
using DC = ui::DefaultControls;
using P = Palette;
using engine::Color;
using engine::Vec2;
using ButtonType = MessageButtonType;

constexpr Color kNegative = Color::FromHex(0xEE6A55);

// Indexed by the enum's value, so the order must follow MessageButtonType: Buy is 8 and finds
// "ID_BUTTON_BUY". A new type needs its key here and a higher count, or the last slot stays a null
// pointer.
constexpr const char* kLabelKeys[kMessageButtonTypeCount] = {
    "ID_YES",           "ID_NO",           "ID_OK",          "ID_BUTTON_CANCEL",    "ID_BUTTON_CLOSE",
    "ID_BUTTON_RETRY",  "ID_BUTTON_CONTINUE", "ID_BUTTON_LATER", "ID_BUTTON_BUY",    "ID_BUTTON_WATCH_VIDEO",
    "ID_BUTTON_SHOP",   "ID_BUTTON_SHARE", "ID_BUTTON_RATE", "ID_BUTTON_DELETE",    "ID_BUTTON_SAVE",
    "ID_BUTTON_DISCARD", "ID_BUTTON_UPLOAD", "ID_BUTTON_DOWNLOAD", "ID_BUTTON_SIGN_IN", "ID_BUTTON_USE_CLOUD",
    "ID_BUTTON_USE_LOCAL", "ID_BUTTON_BACK_TO_MENU", "ID_QUIT_YES", "ID_QUIT_NO",    "ID_BUTTON_SETTINGS",
};

std::string Localized(const std::string& key) {
  LocalizationManager* localization = LocalizationManager::Instance();
  // Without a localization manager the key itself is shown.
  return localization ? localization->GetString(key) : key;
}

bool IsChinese() {
  LocalizationManager* localization = LocalizationManager::Instance();
  return localization && localization->IsChinese();
}

// Going on reads green, stepping back blue, and the ways out orange.
Color FaceOf(ButtonType type) {
  switch (type) {
    case ButtonType::No:
    case ButtonType::Cancel:
    case ButtonType::Close:
    case ButtonType::Later:
    case ButtonType::UseLocal:
    case ButtonType::BackToMenu:
      return P::primary;
    case ButtonType::Delete:
    case ButtonType::Discard:
    case ButtonType::QuitYes:
      return P::accent;
    // Ok, Retry and QuitNo, among others, end up here, as would a type added later.
    default:
      return P::positive;
  }
}

// A round badge over the window's top edge: a star for good news, "!" for bad.
engine::GameObject* Badge(ui::RectTransform& window, const char* name, Color color, bool negative) {
  ui::RectTransform* badge = ui::RectTransform::Create(name, &window);
  // Both anchors are the middle of the window's top edge, so the badge stays there whatever the
  // window's size.
  badge->SetAnchors(Vec2(0.5f, 1), Vec2(0.5f, 1));
  badge->SetSizeDelta(Vec2(190));
  badge->SetAnchoredPosition(Vec2(0, 6));
  // The layers are created from back to front: shadow, rim, face, shine, then the mark. The face
  // is 14 smaller than the rim, which leaves a ring 7 wide around it.
  ui::Image* shadow = DC::CreateImage(*badge, Vec2(190));
  shadow->SetSprite(engine::Sprites::Get("shapes/circle"));
  shadow->SetColor(P::text.WithAlpha(0.18f));
  shadow->rectTransform().SetAnchoredPosition(Vec2(0, -10));
  ui::Image* rim = DC::CreateImage(*badge, Vec2(190));
  rim->SetSprite(engine::Sprites::Get("shapes/circle"));
  // The rim is the badge's own colour taken 35 percent of the way to the text colour, so it suits
  // whatever colour is passed in.
  rim->SetColor(Color::Lerp(color, P::text, 0.35f));
  ui::Image* face = DC::CreateImage(*badge, Vec2(176));
  face->SetSprite(engine::Sprites::Get("shapes/circle"));
  face->SetColor(color);
  ui::Image* shine = DC::CreateImage(*badge, Vec2(120, 56));
  shine->SetSprite(engine::Sprites::Get("shapes/circle"));
  shine->SetColor(Color(1, 1, 1, 0.28f));
  shine->rectTransform().SetAnchoredPosition(Vec2(0, 48));
  if (negative) {
    ui::Text* mark = DC::CreateText(*badge, "!", 120, P::lightText);
    mark->bold = true;
    mark->rectTransform().SetSizeDelta(Vec2(190));
  } else {
    ui::Image* star = DC::CreateImage(*badge, Vec2(112));
    star->SetSprite(engine::Sprites::Get("shapes/star"));
    star->SetColor(Color::FromHex(0xFFD84A));
  }
  return &badge->gameObject();
}

engine::GameObject* BuildMessagePopup() {
  ui::RectTransform* root = ScreenTemplate::PopupRoot(MessagePopupController::kId, MessagePopupController::kLayer,
                                                      "Window");
  auto* popup = root->gameObject().AddComponent<MessagePopupController>();
  ScreenTemplate::Attach(*root, *popup);
  ScreenTemplate::AddBackdrop(*root, 0.55f);

  ui::RectTransform* window = ui::RectTransform::Create("Window", root);
  window->SetSizeDelta(Vec2(1120, 580));
  window->SetAnchoredPosition(Vec2(0, -30));
  // Created first, so that the badges, the text and the buttons lie on top of it.
  DC::CreatePanel(*window, Vec2(1120, 580))->rectTransform().StretchToParent();
  // Both badges exist from the start; SetPanel shows one and hides the other.
  popup->positiveMessageObject = Badge(*window, "Positive", P::positive, false);
  popup->negativeMessageObject = Badge(*window, "Negative", kNegative, true);

  ui::Text* message = DC::CreateText(*window, "", 54);
  message->gameObject().SetName("Message");
  message->rectTransform().StretchToParent(80, 200, 80, 110);
  message->wrap = true;
  // Lets a long message shrink, down to size 28, before it runs out of room.
  message->resizeTextForBestFit = true;
  message->resizeTextMinSize = 28;
  message->resizeTextMaxSize = 56;
  message->lineSpacing = 1.1f;
  popup->messageBox = message;

  ui::RectTransform* row = ui::RectTransform::Create("Buttons", window);
  row->SetAnchors(Vec2(0, 0), Vec2(1, 0));
  row->SetPivot(Vec2(0.5f, 0));
  // With the anchors stretched across the window, -80 turns its width of 1120 into 1040. The pivot
  // is at the bottom, so the row reaches from 56 to 196 above the window's lower edge.
  row->SetSizeDelta(Vec2(-80, 140));
  row->SetAnchoredPosition(Vec2(0, 56));
  auto* layout = row->gameObject().AddComponent<ui::HorizontalLayoutGroup>();
  layout->spacing = 40;
  layout->childAlignment = ui::TextAnchor::MiddleCenter;
  // The layout only places the buttons, which keep their own 340 by 124; two of them with the gap
  // of 40 take up 720.
  layout->childControlWidth = layout->childControlHeight = false;
  layout->childForceExpandWidth = layout->childForceExpandHeight = false;

  engine::Handle<MessagePopupController> self = popup;
  for (int i = 0; i < kMessageButtonTypeCount; ++i) {
    auto type = static_cast<ButtonType>(i);
    ui::Button* button = DC::CreateButton(*row, "", FaceOf(type), Vec2(340, 124));
    button->gameObject().SetName(std::string("Button ") + kLabelKeys[i]);
    button->gameObject().AddComponent<GuiButton>();
    // The button is the popup's own and the handler checks its handle.
    engine::Forever(button->onClick().Add([self, type] {
      if (!self) return;
      // Only QuitYes and BackToMenu have an action of their own. The other types, Delete and Buy
      // included, just close the popup here; what they stand for has to be done elsewhere, for
      // instance by a handler added to the button that Button returns.
      if (type == ButtonType::QuitYes) {
        engine::Application::Quit();
      } else if (type == ButtonType::BackToMenu) {
        self->OpenCustomizationScreen();
      } else {
        self->ClosePopup();
      }
    }));
    popup->buttonObjects.push_back({type, button, kLabelKeys[i]});
  }
  return &root->gameObject();
}

}  // namespace

// Hands over the builder without calling it here.
void MessagePopupController::RegisterTemplate() { engine::Resources::RegisterTemplate(kId, BuildMessagePopup); }

const char* MessagePopupController::LabelKey(ButtonType type) {
  int index = static_cast<int>(type);
  // Guards against a number cast to the enum that has no key; such a type gets an empty string.
  return index >= 0 && index < kMessageButtonTypeCount ? kLabelKeys[index] : "";
}

void MessagePopupController::Awake() {
  // Takes the buttons as they are now, so the builder has to have filled buttonObjects by this
  // point, or Button finds nothing.
  for (const ButtonObject& object : buttonObjects) buttons[object.type] = object.button;
}

// Hides the buttons at each enabling, so that none from an earlier use shows before SetPanel picks
// the new ones.
void MessagePopupController::OnEnable() {
  for (const ButtonObject& object : buttonObjects) {
    if (object.button) object.button->gameObject().SetActive(false);
  }
}

void MessagePopupController::Init() {
  VrelGuiPopup::Init();
  // The buttons are hidden while the screen loads, so they join it here.
  for (const ButtonObject& object : buttonObjects) {
    if (!object.button) continue;
    if (auto* guiButton = object.button->gameObject().GetComponent<GuiButton>()) guiButton->InitDinamicCreated(true);
  }
}

void MessagePopupController::OnOpened(const GuiMessages& messages) {
  VrelGuiPopup::OnOpened(messages);
  // The null test has to come first, as SetPanel takes the table by reference. Without a complete
  // request the panel is left as it was and no sound is played.
  if (!messages || !SetPanel(*messages)) return;
  SoundManager* sounds = SoundManager::Instance();
  AudioConfigDatabase* audio = AudioConfigDatabase::Instance();
  if (sounds && audio) sounds->CreateOneShot(audio->generalPopUpSound);
}

bool MessagePopupController::SetPanel(const ValueTable& messages) {
  auto message = messages.GetText(MessageKeyEntry);
  auto negative = messages.Get<bool>(MessageTypeEntry);
  auto types = messages.Get<std::vector<ButtonType>>(ActiveButtonTypesEntry);
  // The test on the tone asks whether the entry is there, not whether it is true, so a positive
  // message, whose value is false, passes.
  if (!message || !negative || !types) {
    Logger::LogError("Message Popup opened without \"Message\", \"Type\" or \"ActiveButtonTypes\"");
    return false;
  }
  SetPanel(*message, *negative, *types);
  return true;
}

void MessagePopupController::SetPanel(const std::string& message, bool negativePopup,
                                      const std::vector<ButtonType>& activeButtonTypes) {
  bool chinese = IsChinese();
  if (messageBox) {
    // The message is shown as given, so the caller has to translate it; only the button labels are
    // looked up here.
    messageBox->SetText(message);
    messageBox->bold = chinese;
  }
  if (negativeMessageObject) negativeMessageObject->SetActive(negativePopup);
  if (positiveMessageObject) positiveMessageObject->SetActive(!negativePopup);
  // Asked again while open, it shows only the buttons of the new request.
  for (const ButtonObject& object : buttonObjects) {
    if (object.button) object.button->gameObject().SetActive(false);
  }
  // The request decides which buttons show, not their order: the row follows the order of
  // creation, so Ok and No appear as No, Ok. A type listed twice still shows one button.
  for (ButtonType type : activeButtonTypes) {
    auto it = std::find_if(buttonObjects.begin(), buttonObjects.end(),
                           [type](const ButtonObject& object) { return object.type == type && object.button; });
    // A destroyed button counts as missing. The gap is logged and the remaining types are still
    // shown.
    if (it == buttonObjects.end()) {
      Logger::LogError("Message Popup has no button of type ", static_cast<int>(type));
      continue;
    }
    it->button->gameObject().SetActive(true);
    if (auto* label = it->button->gameObject().GetComponentInChildren<engine::ui::Text>()) {
      // Looked up at each request, so the labels follow a change of language made since the last
      // one.
      label->SetText(Localized(it->labelKey));
    }
  }
}

engine::ui::Button* MessagePopupController::Button(ButtonType type) const {
  auto it = buttons.find(type);
  // Null both for a type without a button and for a button that has since been destroyed.
  return it == buttons.end() ? nullptr : it->second.Get();
}

void MessagePopupController::ClosePopup() {
  // Closing goes through the panel manager, by the popup's id; without a manager the call does
  // nothing.
  if (GuiPanelManager* manager = GuiPanelManager::Instance()) manager->ClosePopup(kId);
}

void MessagePopupController::OpenCustomizationScreen() {
  if (Messenger* messenger = Messenger::Instance()) {
    // Posted before the load is started, so that it is waiting when the next scene asks for its
    // messages. Without a messenger the main menu is still loaded, just without the request to
    // open a panel.
    messenger->SendMessageToNextScene(
        {{GuiMessage::kOpenPanelMessage, ValueTable{{"ShouldReturnToMap", std::string("True")}}}});
  }
  TransitionEffectHandler::LoadSceneWithTransition(SceneNames::kMainMenu);
}

}  // namespace game
