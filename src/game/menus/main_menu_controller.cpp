/*
 * Starts the menu scene and checks typed text against the word list. OnAwake creates the templates
 * before it looks up any manager, then sends the log-in events, and LogLaunchDay loads the player
 * state before it looks for the first-launch key. CheckStringValid depends on the words read at
 * the end of OnAwake; while the list is empty it accepts every text.
 */
#include "game/menus/main_menu_controller.h"

#include <algorithm>

#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/storage/player_prefs.h"
#include "game/foundation/logger.h"
#include "game/player/profile.h"
#include "game/player/protected_player_prefs.h"
#include "game/player/time_manager.h"
#include "game/services/analytics_manager.h"
#include "game/services/trelm_util.h"

namespace game {
namespace {

constexpr std::int64_t kTicksMask = (std::int64_t{1} << 62) - 1;
constexpr std::int64_t kTicksPerDay = 24 * TimeManager::TicksPerHour;

}  // namespace

void MainMenuController::OnAwake() {
  for (const std::string& path : objectTemplates) {
    engine::Resources::Instantiate(path, engine::Vec3(0), engine::Quat(1, 0, 0, 0));
  }
  engine::Application::SetTargetFrameRate(60);
  engine::Application::SetVSyncCount(0);
  Logger::EnableLog();
  if (TrelmUtil* bridge = TrelmUtil::Instance()) {
    bridge->TEALogEvent("gt_log_in");
    bridge->TEAModuleConversion(1, "登陆");
  }
  LogLaunchDay();
  if (auto text = engine::Resources::LoadText(sensitiveWordsFile)) {
    sensitiveWords = SplitWords(*text);
  } else {
    engine::Log::Warning("No sensitive word list at ", sensitiveWordsFile, "; every name is accepted");
  }
}

void MainMenuController::LoadPlayerStateOnce() {
  Profile* profile = Profile::Instance();
  if (!profile || !profile->firstLoad) return;
  // A damaged stored state is kept aside by the load; the menu goes on with
  // what is in memory either way.
  profile->Load();
  profile->firstLoad = false;
  engine::PlayerPrefs::SetInt("firstRun", 0);
  if (TrelmUtil* bridge = TrelmUtil::Instance()) bridge->SendDataToTrelmBI("login", "enter_game");
}

void MainMenuController::LogLaunchDay() {
  LoadPlayerStateOnce();
  const TimeManager::Ticks now = TimeManager::Now();
  if (ProtectedPlayerPrefs::HasKey(kFirstLaunchKey)) {
    // The present time is the fallback value, which would count as day 0.
    const std::int64_t first = UnpackTicks(ProtectedPlayerPrefs::GetLong(kFirstLaunchKey, PackLocalTime(now)));
    // Whole periods of 24 hours, not calendar days: 47 hours after the first launch is still day
    // 1.
    const std::int64_t days = (now - first) / kTicksPerDay;
    AnalyticsManager::LogEvent("launch-on-day-X", {{"day", static_cast<int>(days)}});
    return;
  }
  // The key is written together with the event, so it goes out once per
  // profile.
  AnalyticsManager::LogEvent("first-launch");
  ProtectedPlayerPrefs::SetLong(kFirstLaunchKey, PackLocalTime(now));
}

std::vector<std::string> MainMenuController::SplitWords(std::string_view text) {
  // Text of nothing but white space becomes empty and yields a single empty word.
  const auto last = text.find_last_not_of(" \t\r\n\f\v");
  text = last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
  std::vector<std::string> words;
  while (true) {
    const auto at = text.find(kWordSeparator);
    words.emplace_back(text.substr(0, at));
    if (at == std::string_view::npos) return words;
    text.remove_prefix(at + kWordSeparator.size());
  }
}

bool MainMenuController::CheckStringValid(std::string_view content) const {
  for (std::string word : sensitiveWords) {
    // Works on a copy, so the stored list keeps its carriage returns.
    word.erase(std::remove(word.begin(), word.end(), '\r'), word.end());
    // An empty word is found in every text and would reject them all, so it is skipped.
    if (!word.empty() && content.find(word) != std::string_view::npos) return false;
  }
  return true;
}

std::int64_t MainMenuController::PackLocalTime(std::int64_t ticks) {
  // Shifted as unsigned because 2 << 62 sets the sign bit. Ticks of 5 become 0x8000000000000005, a
  // negative number, and UnpackTicks masks that back to 5.
  return static_cast<std::int64_t>((std::uint64_t{2} << 62) | (static_cast<std::uint64_t>(ticks) & kTicksMask));
}

std::int64_t MainMenuController::UnpackTicks(std::int64_t packed) { return packed & kTicksMask; }

}  // namespace game
