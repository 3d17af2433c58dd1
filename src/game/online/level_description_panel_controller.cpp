/*
 * Describes one level and offers to build, play or share it. OnOpened reads the messages and
 * settles the shared state: a name entry means an existing level, with an id after ";" if it has
 * one, and no name entry means a new level to be named in the field. That state decides which
 * buttons and marks show, and the button handlers read it later. Typing in the field updates the
 * level name, which Build checks before it loads the level.
 */
#include "game/online/level_description_panel_controller.h"

#include <filesystem>

#include "engine/assets/resources.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/foundation/screen_calls.h"
#include "game/foundation/screen_template.h"
#include "game/lab/lab_art.h"
#include "game/lab/lab_support.h"
#include "game/level/level_loader.h"
#include "game/level/level_manager.h"
#include "game/online/level_lists.h"
#include "game/player/config_database.h"
#include "game/player/player_data.h"
#include "game/player/protected_player_prefs.h"
#include "game/services/analytics_manager.h"
#include "game/services/progression_analytics.h"
#include "game/services/trelm_util.h"

namespace game {

using engine::Color;
using engine::Vec2;
using engine::ui::RectTransform;
using engine::ui::TextAnchor;

namespace {

constexpr Color kShade = Color(0.231f, 0.208f, 0.314f, 0.6f);

// A finished-once mark: a round badge with a check, or a grey one with a dash.
engine::GameObject* Mark(RectTransform& parent, const char* name, bool done) {
  // Both marks take the same place on the card, so OnOpened must not leave the two active
  // together.
  RectTransform* mark = LabArt::Node(parent, name, Vec2(330, 150), Vec2(300, 64));
  const Color face = done ? OnlineScreenParts::kGreen : OnlineScreenParts::kGrey;
  LabArt::Layer(*mark, "Dot", "shapes/circle", Vec2(-118, 0), Vec2(56), face);
  if (done) {
    LabArt::Layer(*mark, "Check", nullptr, Vec2(-118, 0), Vec2(36), LabArt::kCream)
        ->SetSprite(engine::ui::DefaultControls::CheckSprite());
  } else {
    LabArt::Layer(*mark, "Dash", "shapes/rounded", Vec2(-118, 0), Vec2(30, 8), LabArt::kCream);
  }
  LabArt::Bold(LabArt::Label(*mark, "Text", done ? "ID_LEVEL_FINISHED" : "ID_LEVEL_NOT_FINISHED", 30,
                             done ? LabArt::Darker(OnlineScreenParts::kGreen, 0.7f) : kShade, Vec2(34, 0),
                             Vec2(230, 56), TextAnchor::MiddleLeft));
  return &mark->gameObject();
}

engine::GameObject* BuildDescription() {
  using Panel = LevelDescriptionPanelController;
  RectTransform* root = ScreenTemplate::PanelRoot(Panel::kId, "Window");
  auto* panel = root->gameObject().AddComponent<Panel>();
  ScreenTemplate::Attach(*root, *panel);
  engine::Handle<Panel> self(panel);
  // Wraps a member function with the panel's handle, so the buttons need no pointer of their own
  // to the panel.
  auto call = [self](void (Panel::*f)()) { return OnlineScreenParts::Call(self, f); };
  const auto frame = OnlineScreenParts::Furnish(*root, "ID_LEVEL_DESCRIPTION", call(&Panel::Back), Vec2(1240, 900));
  panel->back = frame.back;
  RectTransform& window = *frame.stage;
  RectTransform* card = LabArt::Node(window, "Card", Vec2(0, -40), Vec2(1200, 780));
  OnlineScreenParts::Card(*card, "Face", Vec2(0), Vec2(1200, 780));

  LabArt::Label(*card, "NameLabel", "ID_LEVEL_NAME", 32, kShade, Vec2(-300, 300), Vec2(520, 44), TextAnchor::MiddleLeft);
  engine::ui::InputField* field = engine::ui::DefaultControls::CreateInputField(*card, "", Vec2(1040, 104));
  field->gameObject().SetName("LevelNameField");
  RectTransform::Of(field->gameObject())->SetAnchoredPosition(Vec2(0, 226));
  field->characterLimit = 40;
  if (auto* placeholder = dynamic_cast<engine::ui::Text*>(field->placeholder.Get()))
    LabArt::Localize(*placeholder, "ID_LEVEL_NAME_HINT");
  // Each edit goes through SetLevelName, so the stored name is the filtered text and can differ
  // from what the field shows.
  engine::Forever(field->onValueChanged().Add([self](const std::string& text) {
    if (self) self->SetLevelName(text);
  }));
  panel->levelNameField = field;
  panel->levelHash = LabArt::Label(*card, "LevelHash", "", 26, kShade, Vec2(0, 150), Vec2(1040, 40));
  panel->levelHash->rectTransform().SetAnchoredPosition(Vec2(-150, 150));
  panel->levelHash->rectTransform().SetSizeDelta(Vec2(740, 40));
  panel->levelHash->alignment = TextAnchor::MiddleLeft;
  panel->valid = Mark(*card, "Valid", true);
  panel->notValid = Mark(*card, "NotValid", false);

  LabArt::Label(*card, "CreatorLabel", "ID_CREATOR", 32, kShade, Vec2(-300, 70), Vec2(520, 44), TextAnchor::MiddleLeft);
  panel->creator = LabArt::Bold(
      LabArt::Label(*card, "Creator", "", 46, LabArt::kInk, Vec2(-300, 16), Vec2(520, 60), TextAnchor::MiddleLeft));
  panel->stars = OnlineScreenParts::Stars(*card, Vec2(300, 40), 96);

  // Build, or the stars it still needs.
  RectTransform* buildOn = LabArt::Node(*card, "BuildEnable", Vec2(-360, -250), Vec2(340, 130));
  OnlineScreenParts::Button(*buildOn, "Build", "ID_BUILD", OnlineScreenParts::kOrange, Vec2(0), Vec2(340, 130),
                            call(&Panel::Build));
  panel->buildEnable = &buildOn->gameObject();
  // Shares its position with BuildEnable. OnOpened shows one of the two for a level without an id
  // and neither for a level with one.
  RectTransform* buildOff = LabArt::Node(*card, "BuildDisable", Vec2(-360, -250), Vec2(340, 130));
  OnlineScreenParts::Card(*buildOff, "Locked", Vec2(0), Vec2(340, 130), OnlineScreenParts::kInset);
  LabArt::Layer(*buildOff, "Star", "shapes/star", Vec2(-110, 0), Vec2(64), LabArt::kGold);
  panel->starText = LabArt::Bold(LabArt::Label(*buildOff, "StarText", "", 44, LabArt::kInk, Vec2(40, 0), Vec2(200, 70)));
  panel->buildDisable = &buildOff->gameObject();
  LabArt::Label(*buildOff, "BuildNote", "ID_BUILD_NEEDS_STARS", 24, kShade, Vec2(0, -90), Vec2(380, 36));
  panel->play = OnlineScreenParts::Button(*card, "Play", "ID_PLAY", OnlineScreenParts::kGreen, Vec2(0, -250),
                                          Vec2(340, 130), call(&Panel::Play));
  panel->share = OnlineScreenParts::Button(*card, "Share", "ID_SHARE", OnlineScreenParts::kBlue, Vec2(360, -250),
                                           Vec2(340, 130), call(&Panel::Share));
  return &root->gameObject();
}

// Null messages and a missing key both give nullopt, so OnOpened can treat them alike.
std::optional<std::string> Entry(const GuiMessages& messages, const char* key) {
  return messages ? messages->GetString(key) : std::nullopt;
}

}  // namespace

void LevelDescriptionPanelController::RegisterTemplate() { engine::Resources::RegisterTemplate(kId, BuildDescription); }

// Drops each character that takes four bytes in UTF-8, which are those beyond U+FFFF, such as most
// emoji. For a letter, an emoji and a letter, the steps are 1, 4 and 1 bytes, and only the two
// letters are copied.
std::string LevelDescriptionPanelController::WithoutAstral(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte gives the length of the sequence. A stray continuation byte, 0x80 to 0xBF,
    // counts as one byte and is copied, so the loop moves on even in malformed text.
    std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    length = std::min(length, text.size() - i);
    if (lead < 0xF0) out.append(text.substr(i, length));
    i += length;
  }
  return out;
}

// Counts lead bytes only and skips continuation bytes. A lead of 0xF0 or more stands for a
// surrogate pair and adds two. An accented letter of two bytes gives 1, an emoji of four bytes
// gives 2.
std::size_t LevelDescriptionPanelController::Utf16Length(std::string_view text) {
  std::size_t units = 0;
  for (char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if ((b & 0xC0) != 0x80) units += b >= 0xF0 ? 2 : 1;
  }
  return units;
}

void LevelDescriptionPanelController::OnOpened(const GuiMessages& messages) {
  VrelGuiPanel::OnOpened(messages);
  const auto name = Entry(messages, kLevelNameEntry);
  const auto by = Entry(messages, kAuthorEntry);
  // Each opening describes only the level it names, even without a close
  // in between.
  levelID.clear();
  if (name) {
    isNewLevel = false;
    // The first ";" parts the name from the id: "Cave;17" shows "Cave" in the field and sets
    // levelID to "17". Without a ";" the whole text is the name and levelID stays empty.
    const std::size_t split = name->find(';');
    engine::Log::Info("Level description: ", *name);
    if (levelNameField) levelNameField->SetText(name->substr(0, split));
    const std::string idLine = LabSupport::Localized("ID_LEVELID") + " ";
    if (split != std::string::npos) {
      levelID = name->substr(split + 1);
      if (levelHash) levelHash->SetText(idLine + levelID);
    } else if (levelHash) {
      levelHash->SetText(idLine + LabSupport::Localized("ID_MISSING_ID"));
    }
    if (by) author = *by;
    if (creator) creator->SetText(by ? *by : std::string("Unknown"));
    // Stars are looked up under the full entry, id included, so levels that share a name but not
    // an id have separate counts.
    SetStars(ProtectedPlayerPrefs::GetInt(*name + LevelLists::kStarsSuffix, 0));
    // Comes after the field's SetText so that the full name with its id is what remains, even if
    // the field's change handler has stored the shortened text.
    SetLevelName(*name);
  } else {
    isNewLevel = true;
    // An author entry starts a new level with a blank name. Without one, the name and author from
    // before stay, and the stars are reset only if the field is empty or missing.
    if (by) {
      levelName.clear();
      if (levelNameField) levelNameField->SetText("");
      author = *by;
    }
    if (creator) creator->SetText(by ? *by : std::string("Unknown"));
    if (levelHash) levelHash->SetText("");
    if (!levelNameField || levelNameField->text().empty()) SetStars(0);
  }
  // Only a new level can be renamed here. Build also uses this flag to decide whether an existing
  // file is a conflict.
  nameFieldEditable_ = !name;
  if (levelNameField) levelNameField->SetInteractable(nameFieldEditable_);

  // Needs levelName settled by the branches above, since the flag is stored under that name plus a
  // suffix. A level with no stored flag counts as not validated.
  validated = ProtectedPlayerPrefs::GetBool(levelName + LevelLists::kValidatedSuffix, false);
  if (valid) valid->SetActive(validated);
  if (notValid) notValid->SetActive(!validated);
  if (play) play->gameObject().SetActive(validated);
  // A level with an id can be played without being validated, but not built or shared here. This
  // overrides the visibility set just above, and the return skips the star test, which concerns
  // building only.
  if (!levelID.empty()) {
    if (buildEnable) buildEnable->SetActive(false);
    if (buildDisable) buildDisable->SetActive(false);
    if (share) share->gameObject().SetActive(false);
    if (notValid) notValid->SetActive(false);
    if (play) play->gameObject().SetActive(true);
    return;
  }
  if (share) share->gameObject().SetActive(true);
  const PlayerData* data = LabSupport::playerData();
  const ConfigDatabase* config = ConfigDatabase::Instance();
  // Without a config the target is 25, and without player data the count is 0. With 18 stars
  // against 25 the locked plate shows "18/25"; at exactly 25 Build appears. The debug flag opens
  // it at any count.
  const int need = config ? config->levelSelectorUnlockStars : 25;
  const int have = data ? data->stars : 0;
  const bool canBuild = have >= need || (data && data->myLevelsDebug);
  if (buildEnable) buildEnable->SetActive(canBuild);
  if (buildDisable) buildDisable->SetActive(!canBuild);
  if (starText) starText->SetText(std::to_string(have) + "/" + std::to_string(need));
}

// Clears the id but leaves levelName, which a later opening without entries may still use.
void LevelDescriptionPanelController::OnDisable() {
  VrelGuiPanel::OnDisable();
  levelID.clear();
}

void LevelDescriptionPanelController::SetLevelName(const std::string& name) { levelName = WithoutAstral(name); }

void LevelDescriptionPanelController::SetStars(int amountOfStars) { OnlineScreenParts::SetStars(stars, amountOfStars); }

// Checks run from the typed text to the file: allowed words, empty name, valid file name, then a
// name already taken. The first failure shows its message and nothing is loaded.
void LevelDescriptionPanelController::Build() {
  if (!levelName.empty() && !OnlineScreenParts::CheckStringValid(levelName)) {
    return OnlineScreenParts::ShowMessage("ID_NAME_NOT_ALLOWED");
  }
  if (levelName.empty()) return OnlineScreenParts::ShowMessage("ID_ENTER_LEVELNAME");
  std::string name = levelName;
  // In a stored name ";" starts the id, so a level without an id may not contain one: "Ice;Cave"
  // becomes "IceCave".
  if (levelID.empty()) std::erase(name, ';');
  // Whatever was typed must still name a file in the data folder.
  if (!LevelManager::IsValidLevelName(levelID.empty() ? name : name + ";" + levelID)) {
    return OnlineScreenParts::ShowMessage("ID_NAME_NOT_ALLOWED");
  }
  if (nameFieldEditable_) {
    std::error_code error;
    // Looks for the name both as typed and with ";" removed. Passing an error code keeps a file
    // system failure from throwing; it then reads as no such file.
    if (std::filesystem::exists(LevelManager::LevelPath() + levelName + ".bytes", error) ||
        std::filesystem::exists(LevelManager::LevelPath() + name + ".bytes", error)) {
      return OnlineScreenParts::ShowMessage("ID_LEVEL_EXISTS");
    }
  }
  if (TrelmUtil* bridge = TrelmUtil::Instance()) bridge->TrelmLevelEditorAction(isNewLevel ? "A2" : "B2", levelName, validated);
  if (levelID.empty()) {
    // Keeps the cleaned name, so the panel and the loader use the same one.
    levelName = name;
    LevelLoader::LoadLevel(levelName, kId, author, true);
  } else {
    LevelLoader::LoadLevel(levelName + ";" + levelID, kId, author, true);
  }
}

// The reports go out before the load is requested.
void LevelDescriptionPanelController::Play() {
  SendAnalysis();
  LevelLoader::LoadLevel(levelName, kId, author, false);
}

// Online levels have no chapter or level number, so both ids are sent as -1 and the name
// identifies the level. The bridge is optional; the other two reports are sent without it.
void LevelDescriptionPanelController::SendAnalysis() {
  AnalyticsManager::LogEvent("trelm_onlineLevelLoad", ValueTable{{"levelID", levelID}, {"levelName", levelName}});
  if (TrelmUtil* bridge = TrelmUtil::Instance()) {
    bridge->levelStartTime = engine::Time::realtimeSinceStartup();
    bridge->SendDataToTrelmBI("gameplay", "level_enter",
                              {{"chapter_id", -1}, {"chapter_name", "OnlineLevel"}, {"level_id", -1}, {"level_name", levelName}});
  }
  ProgressionAnalytics::ProgressionEvent(ProgressionAnalytics::Status::Start, "OnlineLevel", levelID, levelName);
}

// Validation is tested before the network, so an offline player with an unfinished level is told
// about the level first.
void LevelDescriptionPanelController::Share() {
  if (!validated) return OnlineScreenParts::ShowMessage("ID_LEVEL_VALIDATION");
  if (!OnlineScreenParts::Online()) return OnlineScreenParts::ShowMessage("ID_NO_NETWORK");
  ScreenCalls::OpenPanel(ScreenIds::kSharePanel,
                        ValueTable{{kLevelNameEntry, levelName}, {"qr", levelName}, {"share", true}, {kAuthorEntry, author}});
}

// Takes the same path as the back button on screen and returns true in every case.
bool LevelDescriptionPanelController::OnBackButtonPressed() {
  Back();
  return true;
}

void LevelDescriptionPanelController::Back() { StartRoutine(BackAtFrameEnd()); }

// Waits one frame, then picks the list from levelName as it is at that moment. "Cave;17" leads to
// the online levels, plain "Cave" to the player's own. It reads the name and not levelID, which
// OnDisable clears.
engine::Routine LevelDescriptionPanelController::BackAtFrameEnd() {
  co_await engine::NextFrame{};
  ScreenCalls::OpenPanel(levelName.find(';') != std::string::npos ? ScreenIds::kOnlineLevelsPanel
                                                                        : ScreenIds::kOwnLevelsPanel);
}

}  // namespace game
