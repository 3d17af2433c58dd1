/*
 * Builds the share card and runs its share flow. The registered template creates the window with
 * both logo variants and empty text lines, and stores handles to them on the popup. On Start,
 * SetupText reads the facts and fills those lines, showing only the parts that suit the language.
 * The share button then deletes the old capture, requests a new one and waits in a routine until
 * the file exists, which is the signal to open the share sheet.
 */
#include "game/services/share_popup_controller.h"

#include <filesystem>
#include <system_error>

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/platform/application.h"
#include "engine/platform/share_sheet.h"
#include "engine/render/graphics.h"
#include "engine/render/sprites.h"
#include "engine/ui/button.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/gui_panel_manager.h"
#include "game/foundation/palette.h"
#include "game/foundation/screen_template.h"
#include "game/foundation/vrel_panel_manager_base.h"
#include "game/services/service_screens.h"
#include "game/services/service_texts.h"
#include "game/services/trelm_util.h"

namespace game {
namespace {

namespace ui = engine::ui;
using DC = ui::DefaultControls;
using engine::Color;
using engine::Vec2;

constexpr Vec2 kWindow(1380, 900);
constexpr Color kGold = Color::FromHex(0xFFC93C);

// Makes one empty, centred text line that SetupText fills later. The box is 2.3 times the font
// size high, leaving room for wrapping, and the text may shrink to half size: 52 gives a box 1220
// wide and about 120 high, with a smallest size of 26.
ui::Text* CardLine(ui::RectTransform& window, const char* name, int size, float y, bool bold) {
  ui::Text* text = DC::CreateText(window, "", size, Palette::text);
  text->gameObject().SetName(name);
  text->bold = bold;
  text->wrap = true;
  text->resizeTextForBestFit = true;
  text->resizeTextMinSize = size / 2;
  text->resizeTextMaxSize = size;
  text->rectTransform().SetSizeDelta(Vec2(kWindow.x - 160, static_cast<float>(size) * 2.3f));
  text->rectTransform().SetAnchoredPosition(Vec2(0, y));
  return text;
}

engine::GameObject* BuildSharePopup(const SharePopupController::Facts& facts,
                                    const SharePopupController::LogoBuilder& logo) {
  using Popup = SharePopupController;
  ui::RectTransform* root = ScreenTemplate::PopupRoot(Popup::kId, Popup::kLayer, "Window");
  auto* popup = root->gameObject().AddComponent<Popup>();
  ScreenTemplate::Attach(*root, *popup);
  ScreenTemplate::AddBackdrop(*root, 0.55f);
  popup->facts = facts;
  // The button handlers capture this handle instead of the raw pointer and test it before each
  // call.
  engine::Handle<Popup> self = popup;

  ui::RectTransform* window = ServiceScreens::Window(*root, kWindow, nullptr, Palette::primary);
  // The same logo twice: the Chinese one carries the game's Chinese name
  // on a ribbon, the English one a gold "4" beside it.
  for (const bool chinese : {false, true}) {
    ui::RectTransform* holder = ui::RectTransform::Create(chinese ? "ChineseLogo" : "EnglishLogo", window);
    holder->SetSizeDelta(Vec2(1100, 360));
    holder->SetAnchoredPosition(Vec2(0, kWindow.y / 2 - 210));
    holder->gameObject().transform().SetLocalScale(engine::Vec3(0.78f, 0.78f, 1));
    if (logo) logo(*holder);
    if (chinese) {
      ui::Image* ribbon = DC::CreatePanel(*holder, Vec2(560, 110), Palette::accent);
      ribbon->rectTransform().SetAnchoredPosition(Vec2(180, -170));
      ribbon->raycastTarget = false;
      ui::Text* name = ServiceScreens::Label(ribbon->rectTransform(), "ID_VREL", 64, Palette::lightText);
      name->rectTransform().StretchToParent(20, 6, 20, 6);
      popup->chineseLogo = &holder->gameObject();
    } else {
      popup->englishLogo = &holder->gameObject();
    }
  }
  ui::RectTransform* four = ui::RectTransform::Create("NumberFour", window);
  four->SetSizeDelta(Vec2(150));
  four->SetAnchoredPosition(Vec2(470, kWindow.y / 2 - 130));
  // The larger, darker disc is made first and the gold one over it, which leaves a rim of (150 -
  // 136) / 2 = 7 units around the gold.
  for (const auto& [size, color] : {std::pair{150.0f, Color::Lerp(kGold, Palette::text, 0.35f)}, {136.0f, kGold}}) {
    ui::Image* disc = DC::CreateImage(*four, Vec2(size));
    disc->SetSprite(engine::Sprites::Get("shapes/circle"));
    disc->SetColor(color);
    disc->raycastTarget = false;
  }
  ui::Text* digit = DC::CreateText(*four, "4", 104, Palette::lightText);
  digit->bold = true;
  digit->rectTransform().SetSizeDelta(Vec2(150));
  popup->numberFour = &four->gameObject();

  popup->worldName = CardLine(*window, "WorldName", 52, -40, true);
  popup->levelName = CardLine(*window, "LevelName", 64, -130, true);
  popup->shareDescription = CardLine(*window, "ShareDescription", 44, -240, false);

  ServiceScreens::ActionButton(*window, "ShareButton", "ID_BUTTON_SHARE", Vec2(0, -kWindow.y / 2 + 100), [self] {
    if (self) self->Share();
  });
  ServiceScreens::CloseButton(*window, [self] {
    if (self) self->ClosePopup();
  });
  return &root->gameObject();
}

}  // namespace

// The template owns facts and logo for as long as it is registered. Each popup built from it gets
// its own copy of facts, while logo is used only during building.
void SharePopupController::RegisterTemplate(Facts facts, LogoBuilder logo) {
  engine::Resources::RegisterTemplate(kId, [facts = std::move(facts), logo = std::move(logo)] {
    return BuildSharePopup(facts, logo);
  });
}

void SharePopupController::Start() { SetupText(); }

void SharePopupController::SetupText() {
  const bool chinese = ServiceTexts::IsChinese();
  if (chineseLogo) chineseLogo->SetActive(chinese);
  if (englishLogo) englishLogo->SetActive(!chinese);
  if (numberFour) numberFour->SetActive(!chinese);
  // Without a facts source the defaults apply: level 0, no world name and 1 try.
  const ShareCardFacts card = facts ? facts() : ShareCardFacts{};
  if (levelName) levelName->SetText(ServiceTexts::Fill(ServiceTexts::Get("ID_LEVEL_NUMBER"), {std::to_string(card.levelNumber)}));
  if (worldName) worldName->SetText(card.worldNameKey.empty() ? "" : ServiceTexts::Get(card.worldNameKey));
  // The upper bound is exclusive, so this picks 1, 2 or 3, matching the keys ID_SHARE_DESC_1 to
  // ID_SHARE_DESC_3. A new line of text needs both a new key and a higher bound.
  descriptionIndex = engine::Random::Range(1, 4);
  const std::string description = ServiceTexts::Get("ID_SHARE_DESC_" + std::to_string(descriptionIndex));
  if (shareDescription) {
    // Only the first line has a slot for the number of tries; the other two are shown as they are.
    shareDescription->SetText(descriptionIndex == 1 ? ServiceTexts::Fill(description, {std::to_string(card.tries)})
                                                    : description);
    shareDescription->bold = chinese;
  }
}

void SharePopupController::Share() {
  const std::filesystem::path path = engine::Application::persistentDataPath() / ScreenshotName;
  // An old capture must never be shared for this one.
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
  // Ends an earlier wait before the new capture is requested. Both waits watch the same path, so
  // the old one would otherwise find the new file and share it a second time.
  StopAllRoutines();
  engine::Graphics::RequestScreenshot(path.string());
  if (TrelmUtil* bridge = TrelmUtil::Instance()) bridge->SendGAEvent_Share(false);
  StartRoutine(ShareWhenCaptured(path.string()));
}

// Checks for the file every 0.05 seconds and gives up after about 100 waits, which make up the 5
// second limit. The time is counted in nominal steps, not measured. The path is taken by value
// because the routine outlives the string that Share passes in. An error while checking counts as
// "not there yet", so it ends in the same timeout.
engine::Routine SharePopupController::ShareWhenCaptured(std::string path) {
  double waited = 0;
  std::error_code ec;
  while (!std::filesystem::exists(path, ec)) {
    if (waited >= kCaptureWaitSeconds) {
      engine::Log::Warning("====>>Share: no screenshot appeared at ", path);
      co_return;
    }
    co_await engine::RealSeconds{0.05};
    waited += 0.05;
  }
  engine::ShareSheet::Current().ShareFile(path);
}

void SharePopupController::ClosePopup() {
  if (GuiPanelManager* manager = VrelPanelManagerBase::Instance()) manager->ClosePopup(kId);
}

}  // namespace game
