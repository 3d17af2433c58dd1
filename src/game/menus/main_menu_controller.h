#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/singleton_behaviour.h"

namespace game {

/// The menu scene's start-up, on every load of "mainMenu": re-creates the
/// scene's persistent objects from their templates, sets the frame rate,
/// sends the log-in and launch-day events, and reads the list of words that
/// typed names and descriptions may not contain.
class MainMenuController : public engine::SingletonBehaviour<MainMenuController, engine::SingletonRules{
    .duplicate = engine::SingletonDuplicate::Keep, .search = engine::SingletonSearch::All}> {
 public:
  static constexpr const char* kFirstLaunchKey = "date_of_first_launch";
  /// The words of the list are separated by this (U+3001, the ideographic comma).
  static constexpr std::string_view kWordSeparator = "\xE3\x80\x81";
  static constexpr const char* kSensitiveWordsAsset = "config/sensitive_words.txt";

  /// The registered controller, else the first in the scene.
  static MainMenuController* Instance() { return FindInstance(); }

  /// The templates instantiated at the world origin at each load, in order;
  /// persistent managers among them give way to a living instance.
  std::vector<std::string> objectTemplates;
  /// The data asset of the word list.
  std::string sensitiveWordsFile = kSensitiveWordsAsset;
  std::vector<std::string> sensitiveWords;

  /// Loads the player state from the stored bytes on the first call of the
  /// app's run (while the profile's `firstLoad` is set) and reports the
  /// game's entry; later calls do nothing. The launch check and the first
  /// hub both call it, the check first, so a key it writes is not lost to
  /// the load.
  static void LoadPlayerStateOnce();

  /// False when `content` contains one of the words.
  bool CheckStringValid(std::string_view content) const;
  /// The list's text split into words: trailing white space dropped, split
  /// at every separator; empty pieces stay.
  static std::vector<std::string> SplitWords(std::string_view text);

  /// The game clock's time in the stored form: local ticks in the low 62
  /// bits, the kind "local" (2) in the top two.
  static std::int64_t PackLocalTime(std::int64_t ticks);
  static std::int64_t UnpackTicks(std::int64_t packed);

 protected:
  void OnAwake() override;

 private:
  void LogLaunchDay();
};

}  // namespace game
