#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "level_server/level_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace level_server {

/// The level store in one SQLite file (write-ahead log, so that a crash
/// keeps every answered upload). The top list reads an index of the ranks
/// kept beside each level, never a sort of all levels.
class SqliteLevelStore final : public LevelStore {
 public:
  /// Opens or creates the database; nothing (with `error` saying why) when
  /// it cannot be opened or is not a level store of this version.
  static std::unique_ptr<SqliteLevelStore> Open(const std::filesystem::path& file, std::string& error);
  ~SqliteLevelStore() override;
  SqliteLevelStore(const SqliteLevelStore&) = delete;
  SqliteLevelStore& operator=(const SqliteLevelStore&) = delete;

  AddResult AddLevel(const StoredLevel& level) override;
  std::optional<StoredLevel> Level(std::string_view id) override;
  std::vector<StoredLevel> TopLevels(std::size_t count) override;
  std::vector<StoredLevel> DailyBest(std::int64_t day, std::size_t count) override;
  std::optional<std::size_t> AddRatings(std::string_view player, std::int64_t day,
                                        std::span<const Rating> ratings) override;
  bool HasPlayer(std::string_view token) override;
  bool AddPlayer(std::string_view token, std::int64_t issuedAt) override;

  /// Many levels in one transaction (benchmarks, imports); false and none
  /// kept when one fails.
  bool AddLevels(std::span<const StoredLevel> levels);

 private:
  class Statement;
  explicit SqliteLevelStore(sqlite3* db);
  bool Prepare(std::string& error);
  bool Exec(const char* sql);
  /// One rating inside the open transaction; false when its level is unknown.
  bool TakeRating(std::string_view player, std::int64_t day, const Rating& rating, bool& failed);

  sqlite3* db_ = nullptr;
  std::unique_ptr<Statement> addLevel_, level_, top_, daily_, levelExists_, previousRating_, putRating_, addToLevel_,
      addToDay_, hasPlayer_, addPlayer_;
};

}  // namespace level_server
