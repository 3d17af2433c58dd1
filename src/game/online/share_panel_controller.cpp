/*
 * Builds the share panel and runs it in one of two modes, chosen in OnOpened by whether the
 * messages carry a level name. With a name it fills the card, and if "share" is also present,
 * Share waits and GenerateQrCode then derives the code from the level file, draws it and starts
 * the upload. Without a name it starts the reader of the QrCodeManager, whose decoded text returns
 * through the callback set in Init to OnScanned, which downloads the level. Both modes use the
 * same card, and the panel and the manager hold handles to the same name and author labels.
 */
#include "game/online/share_panel_controller.h"

#include <filesystem>

#include "engine/assets/resources.h"
#include "engine/codec/image.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/platform/share_sheet.h"
#include "engine/render/graphics.h"
#include "engine/storage/atomic_file.h"
#include "engine/ui/button.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/gui_panel_manager.h"
#include "game/foundation/localization_manager.h"
#include "game/foundation/screen_template.h"
#include "game/lab/lab_art.h"
#include "game/lab/lab_support.h"
#include "game/level/level_manager.h"
#include "game/online/level_description_panel_controller.h"
#include "game/online/level_lists.h"
#include "game/online/online_level_manager.h"
#include "game/online/online_level_rules.h"
#include "game/online/online_screen_parts.h"
#include "game/online/qr_code_manager.h"
#include "game/player/player_data.h"
#include "game/services/trelm_util.h"

namespace game {

using engine::Color;
using engine::Vec2;
using engine::ui::RectTransform;
using engine::ui::TextAnchor;
using Panel = SharePanelController;

namespace {

constexpr Color kShade = Color(0.231f, 0.208f, 0.314f, 0.65f);
// The side of the QR picture and of the preview. The frame around them is 40 larger, 510, which
// leaves a margin of 20 on each side.
constexpr float kQrSize = 470;

// The game's logo on the card: the blob and the name, in the reader's script.
engine::GameObject* Logo(RectTransform& card, const char* name, const char* key, Vec2 at) {
  RectTransform* logo = LabArt::Node(card, name, at, Vec2(560, 150));
  LabArt::Layer(*logo, "Shadow", LabArt::kSoft, Vec2(-200, -58), Vec2(120, 30), Color(0.1f, 0.1f, 0.2f, 0.3f));
  LabArt::Layer(*logo, "Blob", LabArt::kBlob, Vec2(-200, 0), Vec2(120, 128), OnlineScreenParts::kGreen);
  LabArt::Layer(*logo, "Gloss", LabArt::kSoft, Vec2(-222, 26), Vec2(40, 24), Color(1, 1, 1, 0.75f));
  // The eyes stand 16 to either side of the blob's centre at x = -200; both pupils are moved 3 to
  // the right, so the blob looks that way.
  for (float x : {-216.0f, -184.0f}) {
    LabArt::Layer(*logo, "Eye", "shapes/circle", Vec2(x, 0), Vec2(22, 26), Color(0.98f, 0.98f, 0.97f));
    LabArt::Layer(*logo, "Pupil", "shapes/circle", Vec2(x + 3, -2), Vec2(11, 14), LabArt::kInk);
  }
  // The same text as the name, offset from it by (4, -6) in a paler purple, so the two read as one
  // word with a drop shadow.
  LabArt::Bold(LabArt::Label(*logo, "Shadow", key, 92, OnlineScreenParts::kPurple.WithAlpha(0.35f), Vec2(74, -4),
                             Vec2(400, 120), TextAnchor::MiddleLeft));
  LabArt::Bold(LabArt::Label(*logo, "Name", key, 92, OnlineScreenParts::kPurple, Vec2(70, 2), Vec2(400, 120),
                             TextAnchor::MiddleLeft));
  return &logo->gameObject();
}

// Makes the result badge at a corner of the code: its centre is at 470 / 2 - 30 = 205 on both
// axes. The rim of 110 and the face of 98 leave a ring 6 wide.
engine::GameObject* CheckMark(RectTransform& parent, const char* name, bool success) {
  RectTransform* mark = LabArt::Node(parent, name, Vec2(kQrSize / 2 - 30, kQrSize / 2 - 30), Vec2(110));
  const Color face = success ? OnlineScreenParts::kGreen : Color::FromHex(0xE0414F);
  LabArt::Layer(*mark, "Rim", "shapes/circle", Vec2(0), Vec2(110), LabArt::Darker(face, 0.7f));
  LabArt::Layer(*mark, "Face", "shapes/circle", Vec2(0, 2), Vec2(98), face);
  if (success) {
    // No sprite name is given, because the check's sprite comes from the default controls and is
    // set right after.
    LabArt::Layer(*mark, "Check", nullptr, Vec2(0, 2), Vec2(60), LabArt::kCream)
        ->SetSprite(engine::ui::DefaultControls::CheckSprite());
  } else {
    // Two bars turned by 45 and -45 degrees cross in the middle of the face.
    for (float angle : {45.0f, -45.0f}) {
      LabArt::Layer(*mark, "Cross", "shapes/rounded", Vec2(0, 2), Vec2(64, 14), LabArt::kCream)
          ->transform()
          .SetLocalEulerAngles(engine::Vec3(0, 0, angle));
    }
  }
  return &mark->gameObject();
}

// Makes the panel's objects and fills the handles the methods below work with; a handle left unset
// here makes the matching step there do nothing, since they test it first.
engine::GameObject* BuildSharePanel() {
  RectTransform* root = ScreenTemplate::PanelRoot(Panel::kId, "Window");
  auto* panel = root->gameObject().AddComponent<Panel>();
  ScreenTemplate::Attach(*root, *panel);
  // The button callbacks hold this handle instead of the raw pointer, so a click that arrives
  // after the panel is destroyed does nothing.
  engine::Handle<Panel> self(panel);
  const auto frame = OnlineScreenParts::Furnish(
      *root, "ID_SHARE_TITLE",
      [self] {
        if (self) self->OnBackButton();
      },
      Vec2(1440, 1100));
  RectTransform* card = LabArt::Node(*frame.stage, "QrCode", Vec2(0, -10), Vec2(1400, 780));
  OnlineScreenParts::Card(*card, "Face", Vec2(0), Vec2(1400, 780));
  // The manager sits on the card object itself, so QrCode and qrCodeManager refer to one object.
  auto* qr = card->gameObject().AddComponent<QrCodeManager>();
  panel->QrCode = &card->gameObject();
  panel->qrCodeManager = qr;

  // Both logos take the same place and the same text key; OnOpened shows one and hides the other.
  panel->englishLogo = Logo(*card, "EnglishLogo", "ID_GAME_NAME", Vec2(-330, 270));
  panel->chineseLogo = Logo(*card, "ChineseLogo", "ID_GAME_NAME", Vec2(-330, 270));
  RectTransform* badge = LabArt::Node(*card, "NumberFour", Vec2(-40, 300), Vec2(90));
  OnlineScreenParts::PurpleStar(*badge, Vec2(0), 90);
  panel->numberFour = &badge->gameObject();

  const float left = -330;
  panel->levelNameText = LabArt::Bold(LabArt::Label(*card, "LevelName", "", 60, LabArt::kInk, Vec2(left, 130),
                                                    Vec2(600, 80)));
  panel->creatorNameText = LabArt::Label(*card, "Creator", "", 38, kShade, Vec2(left, 60), Vec2(600, 50));
  panel->shareDescription = LabArt::Label(*card, "ShareText", "", 36, LabArt::kInk, Vec2(left, -70), Vec2(600, 170));
  panel->shareDescription->wrap = true;
  // Shared labels: a text set through the manager replaces the one set through the panel.
  // GenerateQrCode relies on this to overwrite the author shown by SetLevelName.
  qr->LevelName = panel->levelNameText;
  qr->CreatorName = panel->creatorNameText;
  qr->BasedOnLevelID = LabArt::Label(*card, "BasedOn", "", 24, kShade, Vec2(left, -190), Vec2(600, 34));
  qr->LevelId = LabArt::Label(*card, "LevelId", "", 24, kShade, Vec2(left, -240), Vec2(620, 34));

  RectTransform* code = LabArt::Node(*card, "Code", Vec2(330, 20), Vec2(kQrSize + 40));
  OnlineScreenParts::Card(*code, "Frame", Vec2(0), Vec2(kQrSize + 40), Color::FromHex(0xFFFFFF));
  engine::ui::RawImage* picture = engine::ui::DefaultControls::CreateRawImage(*code, Vec2(kQrSize));
  picture->gameObject().SetName("QrImage");
  picture->raycastTarget = false;
  qr->QR_Code = picture;
  engine::ui::RawImage* preview = engine::ui::DefaultControls::CreateRawImage(*code, Vec2(kQrSize));
  preview->gameObject().SetName("Preview");
  preview->raycastTarget = false;
  preview->SetColor(Color::FromHex(0x2E2A3D));
  // The preview has the same parent and size as the code picture, so it starts hidden. ReadQrCode
  // shows it for scanning and Share hides it again.
  preview->gameObject().SetActive(false);
  qr->previewctr = preview;
  qr->successCheck = CheckMark(*code, "Success", true);
  qr->failCheck = CheckMark(*code, "Fail", false);
  LabArt::Label(*card, "ScanMe", "ID_SCAN_ME", 30, kShade, Vec2(330, -290), Vec2(520, 44));

  engine::ui::Button* share = OnlineScreenParts::Button(*frame.stage, "ShareButton", "ID_SHARE", OnlineScreenParts::kBlue,
                                                        Vec2(0, -460), Vec2(440, 120), [self] {
                                                          if (self) self->ShareScreenshotWithText();
                                                        });
  panel->ShareButton = &share->gameObject();
  return &root->gameObject();
}

// True for both Chinese scripts. Without a localization manager or a current language it is false,
// so the other logo with its badge is the fallback.
bool IsChinese() {
  const LocalizationManager* localization = LocalizationManager::Instance();
  if (!localization || !localization->CurrentLanguage()) return false;
  const SystemLanguage id = localization->CurrentLanguage()->Id();
  return id == SystemLanguage::ChineseSimplified || id == SystemLanguage::ChineseTraditional;
}

}  // namespace

Panel* Panel::Instance() { return engine::FindObjectOfType<Panel>(true); }

void Panel::RegisterTemplate() { engine::Resources::RegisterTemplate(kId, BuildSharePanel); }

void Panel::Init() {
  VrelGuiPanel::Init();
  engine::Handle<Panel> self(this);
  if (qrCodeManager) {
    // Decoding can finish after the panel is gone, hence the handle and the test inside the
    // callback.
    qrCodeManager->onDecoded = [self](const std::string& text) {
      if (self) self->OnScanned(text);
    };
  }
}

// No separator is added, so the level path has to end with one. The name is not checked here;
// GenerateQrCode tests it before it reads this path.
std::string Panel::GetFilePath() const { return LevelManager::LevelPath() + levelName + ".bytes"; }

// Joins name and id with a semicolon: "abc" and "42" give "abc;42", while an empty id gives just
// "abc".
std::string Panel::GetFileName() const { return levelID.empty() ? levelName : levelName + ";" + levelID; }

// Resets what the last opening left before it picks the mode. The logos depend on the language
// alone, so they are set for both modes.
void Panel::OnOpened(const GuiMessages& messages) {
  VrelGuiPanel::OnOpened(messages);
  const bool chinese = IsChinese();
  if (chineseLogo) chineseLogo->SetActive(chinese);
  if (englishLogo) englishLogo->SetActive(!chinese);
  if (numberFour) numberFour->SetActive(!chinese);
  // A card routine of an earlier opening may still be in its delay; if it went on, it would build
  // a card and upload in the middle of the new opening.
  StopRoutine(card_);
  code.clear();
  // The messages may be null; that counts as a missing name and leads to scanning.
  const auto name = messages ? messages->GetString(LevelDescriptionPanelController::kLevelNameEntry) : std::nullopt;
  if (!name) {
    if (ShareButton) ShareButton->SetActive(false);
    if (levelNameText) levelNameText->SetText(LabSupport::Localized("ID_LEVEL_NAME"));
    if (creatorNameText) creatorNameText->SetText(LabSupport::Localized("ID_CREATOR"));
    if (shareDescription) shareDescription->SetText(LabSupport::Localized("ID_SCAN_HINT"));
    if (qrCodeManager) {
      qrCodeManager->ClearCode();
      if (qrCodeManager->LevelId) qrCodeManager->LevelId->SetText("");
    }
    ReadQrCode();
    return;
  }
  // The messages are not null here, because the name came from them. Without an author entry the
  // author of the previous opening stays.
  SetLevelName(*name, messages->GetString(LevelDescriptionPanelController::kAuthorEntry).value_or(author));
  if (ShareButton) ShareButton->SetActive(true);
  // One of two share texts; the first names the level.
  const int r = engine::Random::Range(1, 3);
  std::string text = LabSupport::Localized("ID_SHARE_DIY_" + std::to_string(r));
  // Replaces the first "{0}", three characters long; a text without the mark is shown as it is.
  if (const std::size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, levelName);
  if (shareDescription) shareDescription->SetText(text);
  // The name alone fills the labels. Drawing the code and uploading need the "share" entry as
  // well.
  if (messages->Has("share")) card_ = StartRoutine(Share());
}

// Sets the state that later steps read: the name gives the file path and the share text, and both
// values go back to the description panel in OnBackButton. levelID is not touched.
void Panel::SetLevelName(const std::string& name, const std::string& by) {
  levelName = name;
  author = by;
  if (levelNameText) levelNameText->SetText(name);
  if (creatorNameText) creatorNameText->SetText(by);
}

engine::Routine Panel::Share() {
  if (qrCodeManager) {
    if (qrCodeManager->previewctr) qrCodeManager->previewctr->gameObject().SetActive(false);
    qrCodeManager->ClearCode();
  }
  // StopRoutine in OnOpened can end the routine while it waits here, so a new opening within 1.1
  // seconds prevents the earlier upload.
  co_await engine::Seconds{kCardDelay};
  GenerateQrCode();
}

// Every failure on the way (a refused name, a failed read, bytes that give no code) leaves the
// code empty, and that one value decides below whether anything is drawn or uploaded.
void Panel::GenerateQrCode() {
  code.clear();
  // The code is that of the very bytes the upload sends.
  if (OnlineLevelRules::IsLevelName(levelName)) {
    if (auto bytes = engine::AtomicFile::Read(GetFilePath(), OnlineLevelRules::MaxLevelFileBytes())) {
      code = OnlineLevelRules::LevelCode(levelName, *bytes).value_or("");
    }
  }
  const PlayerData* data = LabSupport::playerData();
  if (qrCodeManager) {
    if (qrCodeManager->LevelId)
      qrCodeManager->LevelId->SetText(LabSupport::Localized("ID_LEVELID") + " " +
                                      (code.empty() ? LabSupport::Localized("ID_MISSING_ID") : code));
    if (qrCodeManager->LevelName) qrCodeManager->LevelName->SetText(levelName);
    if (qrCodeManager->BasedOnLevelID) qrCodeManager->BasedOnLevelID->SetText("");
    // With a profile the nickname replaces the author taken from the messages; the author is the
    // fallback.
    if (qrCodeManager->CreatorName) qrCodeManager->CreatorName->SetText(data ? data->NickName() : author);
  }
  if (QrCode) QrCode->SetActive(true);
  OnlineLevelManager* client = OnlineLevelManager::Instance();
  // The labels are already set at this point, so the card shows the text for a missing id when the
  // method stops here.
  if (code.empty()) {
    // A card without a level to point to carries no code.
    engine::Log::Warning("Share: level '", OnlineLevelRules::ForLog(levelName), "' has no level file to share");
    return;
  }
  // The QR text is built from the client's settings as well as the code, so without a client no
  // picture is made.
  if (qrCodeManager && client) qrCodeManager->create_Code(LevelLists::QrText(client->settings(), code));
  engine::Log::Info("Share: uploading level '", OnlineLevelRules::ForLog(levelName), "' as ", code);
  if (client) client->UploadLevelDataByNames(levelName, levelID);
}

void Panel::ReadQrCode() {
  if (!qrCodeManager) return;
  if (qrCodeManager->previewctr) qrCodeManager->previewctr->gameObject().SetActive(true);
  qrCodeManager->StartReader();
}

// Takes the first text that is not empty and ends the scan, so one scan starts at most one
// download. A refused text does not start the reader again; that takes another ReadQrCode.
void Panel::OnScanned(const std::string& text) {
  if (text.empty() || !qrCodeManager) return;
  qrCodeManager->StopReader();
  const std::optional<std::string> id = LevelLists::CodeOfQrText(text);
  if (!id) {
    engine::Log::Warning("Share: the scanned code is no level's (", OnlineLevelRules::ForLog(text), ")");
    if (qrCodeManager->failCheck) qrCodeManager->failCheck->SetActive(true);
    return OnlineScreenParts::ShowMessage("ID_QR_NOT_A_LEVEL");
  }
  // Tested after the text is read, so that a foreign code gets its own message even without a
  // network.
  if (!OnlineScreenParts::Online()) return OnlineScreenParts::ShowMessage("ID_NO_NETWORK");
  OnlineLevelManager* client = OnlineLevelManager::Instance();
  if (!client) return;
  // The answer may come after the panel has closed. The callback needs the manager's labels and
  // marks and nothing of the panel, so it holds a handle to the manager.
  engine::Handle<QrCodeManager> qr(qrCodeManager.Get());
  client->DownloadLevel(*id, [qr](bool success, const std::string& answer) {
    if (!qr) return;
    if (!success) {
      if (qr->failCheck) qr->failCheck->SetActive(true);
      return;
    }
    // The labels change if the answer can be read as a record; the success mark follows the
    // download's result alone.
    if (auto record = LevelServerProtocol::ReadMapData(answer)) {
      if (qr->LevelId) qr->LevelId->SetText(record->_id);
      if (qr->LevelName) qr->LevelName->SetText(record->name);
      if (qr->CreatorName) qr->CreatorName->SetText(record->by);
    }
    if (qr->successCheck) qr->successCheck->SetActive(true);
  });
}

void Panel::ShareScreenshotWithText() {
  const std::string path = LevelManager::LevelPath() + kScreenshotName;
  std::error_code error;
  // ShareWhenCaptured waits until this file exists, so a picture left from an earlier share would
  // end the wait at once and be shared instead. The error code overload keeps a failed removal
  // from throwing.
  std::filesystem::remove(path, error);
  engine::Graphics::RequestCapture();
  if (TrelmUtil* bridge = TrelmUtil::Instance()) {
    bridge->SendGAEvent_Share(true);
    bridge->TEAShareClick();
  }
  StartRoutine(ShareWhenCaptured(path));
}

// The path is taken by value because the routine goes on after the caller has returned; a
// reference to the caller's local string would dangle after the first co_await.
engine::Routine Panel::ShareWhenCaptured(std::string path) {
  // The frame asked for is drawn at the end of this one.
  co_await engine::NextFrame{};
  const engine::Image& frame = engine::Graphics::LastCapture();
  if (!frame.IsEmpty()) engine::WritePngFile(frame, path);
  std::error_code error;
  while (!std::filesystem::exists(path, error)) co_await engine::RealSeconds{0.05f};
  engine::ShareSheet::Current().ShareFile(path);
  if (TrelmUtil* bridge = TrelmUtil::Instance()) bridge->TEAShareResult(true);
}

// The description panel gets its level through messages, so it is opened anew with the name and
// author; a plain step back would pass neither. Other panels need no values and are simply
// returned to.
void Panel::OnBackButton() {
  GuiPanelManager* panels = GuiPanelManager::Instance();
  if (!panels) return;
  if (panels->GetPreviousPanelID() != ScreenIds::kLevelDescriptionPanel) {
    panels->BackToPreviousPanel();
    return;
  }
  panels->OpenPanel(ScreenIds::kLevelDescriptionPanel,
                    ValueTable{{LevelDescriptionPanelController::kLevelNameEntry, levelName},
                               {LevelDescriptionPanelController::kAuthorEntry, author}});
}

// Ends a scan that may still be running when the player leaves with the back key.
bool Panel::OnBackButtonPressed() {
  if (qrCodeManager) qrCodeManager->StopReader();
  return false;
}

}  // namespace game
