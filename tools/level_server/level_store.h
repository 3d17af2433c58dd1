#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace level_server {

/// One kept level, as checked on upload, with its ratings so far.
struct StoredLevel {
  std::string id;  ///< its level code
  std::string name;
  std::string by;
  std::string data;             ///< the level file in Base64, as uploaded
  std::int64_t uploadedAt = 0;  ///< Unix seconds
  std::int64_t ratingCount = 0;
  std::int64_t scoreSum = 0;
};

/// One player's rating of one level.
struct Rating {
  std::string levelId;
  std::int32_t score = 0;
  std::int32_t ttf = 0;
};

/// Everything the level server keeps, behind the few questions it asks, so
/// that another database can stand in for the one file of SQLite. Callers
/// hand in only what the level rules passed. One caller at a time.
class LevelStore {
 public:
  enum class AddResult { Added, AlreadyKept, Failed };

  virtual ~LevelStore() = default;

  /// Keeps a level. A code already kept is the same level (the code is taken
  /// over its bytes and name): it stays as first uploaded.
  virtual AddResult AddLevel(const StoredLevel& level) = 0;
  virtual std::optional<StoredLevel> Level(std::string_view id) = 0;
  /// The best rated levels, best first: by the mean of their scores drawn
  /// towards kPriorMean by kPriorWeight ratings, so that one lucky rating
  /// does not beat many good ones; ties by more ratings, then by code.
  virtual std::vector<StoredLevel> TopLevels(std::size_t count) = 0;
  /// The best of the ratings given on `day` (Unix days), ranked alike; when
  /// fewer were rated that day, the best overall fill the list up.
  virtual std::vector<StoredLevel> DailyBest(std::int64_t day, std::size_t count) = 0;
  /// Takes one player's ratings, given on `day`: a player's later rating of
  /// a level replaces the earlier one. Ratings of levels not kept are
  /// skipped. Returns how many were taken; nothing when the store failed.
  virtual std::optional<std::size_t> AddRatings(std::string_view player, std::int64_t day,
                                                std::span<const Rating> ratings) = 0;
  /// The tokens the server handed out, by which it knows a player again.
  virtual bool HasPlayer(std::string_view token) = 0;
  virtual bool AddPlayer(std::string_view token, std::int64_t issuedAt) = 0;

  static constexpr double kPriorMean = 3.0;
  static constexpr double kPriorWeight = 5.0;
  static double Rank(std::int64_t scoreSum, std::int64_t ratingCount) {
    return (static_cast<double>(scoreSum) + kPriorMean * kPriorWeight) /
           (static_cast<double>(ratingCount) + kPriorWeight);
  }
};

}  // namespace level_server
