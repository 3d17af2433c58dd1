#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/online/level_server_protocol.h"

namespace game {

/// The ratings waiting for upload, as the player data keeps them: records of
/// level id, score and ttf joined by ",", each ended by "*". The record is
/// bounded: the newest kMaxRecords ratings are kept.
class RatedLevels {
 public:
  static constexpr std::size_t kMaxRecords = 200;
  /// The ttf the results screen gives every rating.
  static constexpr std::int32_t kTtf = 10;

  struct Parsed {
    /// The readable ratings in stored order, the newest kMaxRecords of them.
    std::vector<LevelStatData> records;
    /// Pieces that are no rating: not three fields, a field that is not a
    /// decimal int32, an id that is no level code, a score or ttf outside
    /// the rules. Older records beyond the bound count too.
    std::size_t skipped = 0;
  };
  static Parsed Parse(std::string_view text);
  static std::string Format(std::span<const LevelStatData> records);

  /// Adds one rating after the others, dropping the oldest beyond the bound
  /// and every unreadable piece. False, with `text` unchanged, for a rating
  /// the rules refuse.
  static bool Append(std::string& text, std::string_view levelId, std::int32_t score, std::int32_t ttf = kTtf);
  /// What is left once `sent` went up: each sent rating taken out once, so
  /// ratings added since stay; unreadable pieces are dropped.
  static std::string WithoutSent(std::string_view text, std::span<const LevelStatData> sent);
};

}  // namespace game
