/*
 * Keeps the run's HUD in step with the game: level title, world and try line, platform count with
 * three star bars, counters, tutorial hints and the revive countdown. Game state events drive it
 * while it is enabled: a start sets the bars' ranges and shows the header for a while, and each
 * population change fills the bars and colours stars. What needs the level waits for the first
 * Update. GameStart has to run before the bars' shares are right, as UpdatePopulationText reads
 * the two numbers it computes.
 */
#include "game/run/ui_handler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/foundation/localization_manager.h"
#include "game/foundation/progress_bar.h"
#include "game/level/game_state_controller.h"
#include "game/level/level_manager.h"
#include "game/player/config_database.h"
#include "game/player/profile.h"
#include "game/player/protected_player_prefs.h"

namespace game {
namespace {

constexpr const char* kLastPlayedWorldKey = "lastPlayedWorld";

// The HUD's parts are optional: these helpers do nothing for a null one, so callers pass handles'
// contents unchecked.
void SetActive(engine::GameObject* object, bool active) {
  if (object) object->SetActive(active);
}
void SetActive(engine::ui::Button* button, bool active) {
  if (button) button->gameObject().SetActive(active);
}

void SetNumber(engine::ui::Text* text, int value) {
  if (text) text->SetText(std::to_string(value));
}

void SetBar(ProgressBar* bar, float value) {
  if (bar) bar->SetCurrentValue(value);
}

// The world line's object: the text's parent when it has one.
engine::GameObject* WorldLine(engine::ui::Text* world) {
  if (!world) return nullptr;
  engine::Transform* parent = world->gameObject().transform().parent();
  return parent ? &parent->gameObject() : &world->gameObject();
}

QOVLevelData* ActualLevel() {
  LevelManager* level = LevelManager::Instance();
  return level ? &level->ActualLevel() : nullptr;
}

// Without a game state controller the scene counts as a play run.
SceneMode Mode() {
  GameStateController* state = GameStateController::Instance();
  return state ? state->sceneMode() : SceneMode::Play;
}

}  // namespace

// 11, 12 and 13 take "th" although they end in 1, 2 and 3, and so do 111 to 113; 21 gives "21st".
// The sign is ignored for the suffix but kept in the number.
std::string UIHandler::Ordinal(int n) {
  const int lastTwo = std::abs(n) % 100;
  const char* suffix = "th";
  if (lastTwo < 11 || lastTwo > 13) {
    switch (std::abs(n) % 10) {
      case 1: suffix = "st"; break;
      case 2: suffix = "nd"; break;
      case 3: suffix = "rd"; break;
      default: break;
    }
  }
  return std::to_string(n) + suffix;
}

// The upper bounds belong to their range: 10 is still the first, 11 the second, 21 the last. A
// count of 0 or less has no key.
const char* UIHandler::TryRangeKey(int tries) {
  if (tries <= 0) return "";
  if (tries <= 10) return "ID_ONE_TEN";
  if (tries <= 20) return "ID_ELEVEN_TWENTY";
  return "ID_MORE_TWENTY";
}

// The Chinese text carries the number inside it, at its "{0}". Otherwise the ordinal goes directly
// before the range text with no space added, so the text must bring its own.
std::string UIHandler::TryText(int tries, bool chinese, std::string_view rangeText) {
  if (chinese) return Format(std::string(rangeText), std::to_string(tries));
  return Ordinal(tries) + std::string(rangeText);
}

std::string UIHandler::Format(std::string text, std::string_view value) {
  constexpr std::string_view kArgument = "{0}";
  // Goes on behind the inserted value, so a value that itself contains "{0}" is not replaced again
  // and the loop ends.
  for (std::size_t at = text.find(kArgument); at != std::string::npos; at = text.find(kArgument, at + value.size())) {
    text.replace(at, kArgument.size(), value);
  }
  return text;
}

std::string UIHandler::LevelTitle(const QOVLevelData& level) {
  // Levels without a positive number show their name up to the first semicolon, or all of it when
  // there is none: "abc;7" gives "abc".
  if (level.levelNumber <= 0) return level.levelName.substr(0, level.levelName.find(';'));
  return Format(LocalizationManager::Text("ID_LEVEL_NUMBER"), std::to_string(level.levelNumber));
}

int UIHandler::StarsShown(int platforms, int count) {
  // A run with nothing touched shows no star, even on a level without platforms.
  return platforms < 1 ? 0 : GameStateController::StarsForRun(platforms, count);
}

void UIHandler::OnEnable() {
  GameStateController* state = GameStateController::Instance();
  // Catches up with the count at once, since changes made while the HUD was disabled did not reach
  // it.
  UpdatePopulationText(state ? static_cast<float>(state->ActualPlatforms) : 0);
  if (state) {
    population_ = state->OnPopulationChange().Add(this, &UIHandler::UpdatePopulationText);
    starting_ = state->OnGameStarting().Add(this, &UIHandler::GameStart);
    tries_ = state->OnTryUpdate().Add(this, &UIHandler::UpdateTryText);
  }
  SetActive(tapToStart.Get(), false);
  const bool test = Mode() == SceneMode::Test;
  SetActive(pauseButton.Get(), !test);
  SetActive(backButton.Get(), test);
}

void UIHandler::OnDisable() {
  population_.Disconnect();
  starting_.Disconnect();
  tries_.Disconnect();
}

void UIHandler::FirstFrame() {
  const Profile* profile = Profile::Instance();
  const bool tutorialDone = !profile || static_cast<int>(profile->tutorialState) >= 5;
  // Stricter than the choice in OnEnable, which looks at the mode alone: here an unfinished
  // tutorial hides the pause button too. Without a profile the tutorial counts as done.
  SetActive(pauseButton.Get(), tutorialDone && Mode() != SceneMode::Test);

  ShowLevelTexts();
  GameStateController* state = GameStateController::Instance();
  // A run continued from a checkpoint does not refresh the try line.
  if (!state || !state->startedFromCheckPoint) UpdateTryText();
  DrawCounters();
}

void UIHandler::ShowLevelTexts() {
  const QOVLevelData* level = ActualLevel();
  if (!level) return;
  if (levelText) levelText->SetText(LevelTitle(*level));
  std::string world;
  // A level numbered -1 gets no world name; the empty text then hides the world line below.
  if (level->levelNumber != -1) {
    // The stored world may name one the configuration no longer has.
    const int index = ProtectedPlayerPrefs::GetInt(kLastPlayedWorldKey, 0);
    ConfigDatabase* config = ConfigDatabase::Instance();
    if (config && index >= 0 && index < static_cast<int>(config->Levels().size())) {
      world = LocalizationManager::Text(config->Levels()[static_cast<std::size_t>(index)].WorldName());
    }
  }
  if (worldText) worldText->SetText(world);
  if (world.empty()) SetActive(WorldLine(worldText.Get()), false);
  engine::GameObject* line = WorldLine(worldText.Get());
  // Shown again only while the header is up, so writing the texts later does not bring back a line
  // that has already gone.
  if (line && !world.empty() && headerShown()) line->SetActive(true);
}

void UIHandler::Update() {
  // After every Start of the first frame: the level manager has read its level.
  if (!firstFrameDone_) {
    firstFrameDone_ = true;
    FirstFrame();
  }
  // The editor hides the run's screens; the HUD goes with them.
  if (engine::GameObject* shown = content.Get()) {
    const bool wanted = Mode() != SceneMode::Edit;
    // Switches only on a change, as this runs every frame.
    if (shown->activeSelf() != wanted) shown->SetActive(wanted);
  }
}

int UIHandler::PlatformCount() const {
  const QOVLevelData* level = ActualLevel();
  return level ? level->numberOfPlatfroms : 0;
}

void UIHandler::GameStart() {
  SetActive(tapToStart.Get(), false);
  const int n = PlatformCount();
  // Splits the platforms over the stars: one for the first, three quarters of the others, rounded
  // down, for the second, the rest for the third. 21 platforms give 1, 15 and 5. With 0 platforms
  // this number is -1, hence the limits at 0 in the ranges below.
  twoStarPlatformNumer = static_cast<int>(std::floor((n - 1) * 0.75));
  threeStarPlatfromNumber = n - twoStarPlatformNumer - 1;
  if (ProgressBar* bar = star1Progress.Get()) bar->SetRange(0, 1, 0);
  if (ProgressBar* bar = star2Progress.Get()) bar->SetRange(0, static_cast<float>(std::max(twoStarPlatformNumer, 0)), 0);
  if (ProgressBar* bar = star3Progress.Get()) bar->SetRange(0, static_cast<float>(std::max(threeStarPlatfromNumber, 0)), 0);
  for (engine::ui::Image* star : {star1.Get(), star2.Get(), star3.Get()}) {
    if (star) star->SetColor(kStarGrey);
  }
  const GameStateController* state = GameStateController::Instance();
  if ((!state || !state->startedFromCheckPoint) && Mode() == SceneMode::Play) {
    // An earlier run's wait may still be pending and would hide the new header too soon.
    StopRoutine(headerRoutine_);
    headerRoutine_ = StartRoutine(HideHeaderText());
  }
}

engine::Routine UIHandler::HideHeaderText() {
  SetHeaderShown(true);
  co_await engine::Seconds{kHeaderSeconds};
  SetHeaderShown(false);
}

void UIHandler::SetHeaderShown(bool shown) {
  SetActive(header.Get(), shown);
  if (tryText) tryText->gameObject().SetActive(shown);
  if (levelText) levelText->gameObject().SetActive(shown);
  // An empty world text keeps its line hidden even while the rest of the header shows.
  SetActive(WorldLine(worldText.Get()), shown && worldText && !worldText->text().empty());
}

void UIHandler::HideHeader() {
  // The pending wait is dropped too, so nothing is left to act on the header later. The tutorial
  // hint calls this when it appears.
  StopRoutine(headerRoutine_);
  SetHeaderShown(false);
}

bool UIHandler::headerShown() const {
  const engine::GameObject* shown = header.Get();
  return shown && shown->activeSelf();
}

void UIHandler::UpdatePopulationText(float population) {
  const int p = static_cast<int>(population);
  SetNumber(actualPopulation.Get(), p);
  SetBar(star1Progress.Get(), static_cast<float>(std::min(p, 1)));
  // Each bar gets the part of the count that lies in its own share. With 21 platforms, a count of
  // 10 fills the bars to 1, 9 and 0, and 18 fills them to 1, 15 and 2.
  SetBar(star2Progress.Get(), static_cast<float>(std::clamp(p - 1, 0, std::max(twoStarPlatformNumer, 0))));
  SetBar(star3Progress.Get(),
         static_cast<float>(std::clamp(p - twoStarPlatformNumer - 1, 0, std::max(threeStarPlatfromNumber, 0))));
  // A star is gold from the count at which the run would be saved with it;
  // only a run start greys them again.
  const int stars = StarsShown(p, PlatformCount());
  if (stars >= 1) ColourStar(star1.Get());
  if (stars >= 2) ColourStar(star2.Get());
  if (stars >= 3) ColourStar(star3.Get());
}

void UIHandler::ColourStar(engine::ui::Image* star) const {
  if (!star) return;
  const QOVLevelData* level = ActualLevel();
  // Gold is for numbered levels; a level without a positive number, or no level at all, gives
  // magenta.
  star->SetColor(level && level->levelNumber > 0 ? kStarGold : kStarMagenta);
}

void UIHandler::UpdateTryText() {
  const QOVLevelData* level = ActualLevel();
  if (!level || !tryText) {
    engine::Log::Warning("Nincs felvéve a pálya");
    return;
  }
  // A level with no stored count reads as the first try. A stored count of 0 or less leaves the
  // text as it was.
  const int tries =
      ProtectedPlayerPrefs::GetInt(GameStateController::LevelKey(level->levelName, GameStateController::kTryKey), 1);
  if (tries <= 0) return;
  const LocalizationManager* localization = LocalizationManager::Instance();
  const bool chinese = localization && localization->IsChinese();
  tryText->SetText(TryText(tries, chinese, LocalizationManager::Text(TryRangeKey(tries))));
}

void UIHandler::UpdateTexts() {
  ++textUpdates_;
  DrawCounters();
}

void UIHandler::DrawCounters() {
  const GameStateController* state = GameStateController::Instance();
  if (!state) return;
  SetNumber(actualVial1.Get(), state->vial1);
  SetNumber(actualVial2.Get(), state->vial2);
  SetNumber(actualVial3.Get(), state->vial3);
  SetNumber(actualVial4.Get(), state->vial4);
  SetNumber(actualCoin.Get(), state->ActualCoin);
  SetNumber(actualDNA.Get(), state->recipeSnippets);
}

void UIHandler::ShowTutorial(bool tap) {
  if (tap) {
    SetActive(TutorialTap.Get(), true);
    return;
  }
  SetActive(TutorialHold.Get(), true);
  // Clears the tint that an earlier hold may have left.
  if (tutorialHoldImage) tutorialHoldImage->SetColor(engine::Color(1, 1, 1, 1));
}

void UIHandler::HideTutorial() {
  SetActive(TutorialTap.Get(), false);
  SetActive(TutorialHold.Get(), false);
}

bool UIHandler::IsTutorialActive() const {
  const engine::GameObject* tap = TutorialTap.Get();
  const engine::GameObject* hold = TutorialHold.Get();
  return (tap && tap->activeSelf()) || (hold && hold->activeSelf());
}

void UIHandler::ChangeColorHand(int flag, float time) {
  engine::ui::Image* hand = tutorialHoldImage.Get();
  if (!hand) return;
  if (flag != 1) {
    hand->SetColor(engine::Color(1, 1, 1, 1));
    return;
  }
  // The share of the hold still to go, used for red and blue: 1 is white, 0.5 halfway is light
  // green, and 0 or less is plain green.
  const float c = (kHoldSeconds - time) / kHoldSeconds;
  hand->SetColor(c <= 0 ? engine::Color(0, 1, 0, 1) : engine::Color(c, 1, c, 1));
}

void ReviveCountdown::OnEnable() {
  // Every enable starts the countdown afresh.
  shownAt_ = engine::Time::realtimeSinceStartup();
  // Drawn at once, so the old number and ring do not show until the next Update.
  Update();
}

void ReviveCountdown::Update() {
  // Counts real seconds, so it runs on while the time scale is 0, and stops at 0. Reaching 0 only
  // changes the display; nothing is triggered from here.
  const float left =
      std::max(0.0f, seconds - static_cast<float>(engine::Time::realtimeSinceStartup() - shownAt_));
  // Rounded up: 2.1 s left shows 3, and 0 appears only when the time is used up.
  if (engine::ui::Text* text = number.Get()) text->SetText(std::to_string(static_cast<int>(std::ceil(left))));
  // A length of 0 or less would make the division meaningless, so the ring is then empty.
  if (engine::ui::Image* image = ring.Get()) image->fillAmount = seconds > 0 ? left / seconds : 0;
}

}  // namespace game
