#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace game {

/// What a shared level must be, for the game that stores it and for the level
/// server that keeps it alike: the server refuses exactly what the game would.
class OnlineLevelRules {
 public:
  static constexpr std::size_t kCodeDigits = 40;
  static constexpr std::size_t kMaxAuthorBytes = 64;
  /// Records read from one list of one answer; the rest are not read.
  static constexpr std::size_t kMaxListRecords = 100;
  /// A rating: the score the player gave and its second field.
  static constexpr std::int32_t kMinScore = 1;
  static constexpr std::int32_t kMaxScore = 5;
  static constexpr std::int32_t kMaxTtf = 1'000'000;
  /// The server's token: short printable text.
  static constexpr std::size_t kMaxOnceBytes = 128;

  /// Exactly 40 ASCII digits, each half of 20 no larger than a 64-bit hash
  /// can be: the text of a level code and nothing else.
  static bool IsLevelCode(std::string_view text);
  /// A name that holds no ";" (which joins a downloaded level's name to its
  /// code) and that, joined to a code, can name a level file
  /// (LevelManager::IsValidLevelName).
  static bool IsLevelName(std::string_view name);
  /// At most kMaxAuthorBytes, no control characters.
  static bool IsAuthorName(std::string_view author);
  static bool IsRating(std::int32_t score, std::int32_t ttf);
  /// Printable ASCII, 1 to kMaxOnceBytes long.
  static bool IsOnceToken(std::string_view once);

  /// Whether a listed level's fields can make a shared level (code, name,
  /// author, and data no longer than any level's); `why` says which fails.
  static bool CheckListedLevel(std::string_view code, std::string_view name, std::string_view author,
                               std::size_t dataChars, std::string& why);

  /// The level code of a level file shared under `name`: the level-code hash
  /// of its bytes with the metadata name + ";", as 40 digits. Nothing when
  /// the bytes cannot be hashed.
  static std::optional<std::string> LevelCode(std::string_view name, std::span<const std::uint8_t> levelFile);
  /// Stored bytes of the largest level file worth taking, and the length of
  /// their Base64 text.
  static std::size_t MaxLevelFileBytes();
  static std::size_t MaxLevelDataChars();

  /// The level file of a shared level, when every rule holds: a level code,
  /// a level name, an author name, Base64 data within the bound that decodes
  /// to a level file the level reader takes (its inflation bounded), and a
  /// code that is the code of those bytes under that name. Otherwise
  /// nothing, with `why` saying which rule failed.
  static std::optional<std::vector<std::uint8_t>> CheckSharedLevel(std::string_view code, std::string_view name,
                                                                   std::string_view author, std::string_view base64Data,
                                                                   std::string& why);
  /// The same over the file's bytes themselves.
  static bool CheckSharedLevelFile(std::string_view code, std::string_view name, std::string_view author,
                                   std::span<const std::uint8_t> levelFile, std::string& why);

  /// `text` fit for one log line: at most `maxBytes`, control characters
  /// as "?"; what a server sent never forges a line of its own.
  static std::string ForLog(std::string_view text, std::size_t maxBytes = 80);
};

}  // namespace game
