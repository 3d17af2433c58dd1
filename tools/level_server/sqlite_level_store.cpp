/*
 * Keeps levels, ratings and player tokens in SQLite through a fixed set of statements that are
 * prepared once and reused for every call. Opening checks the schema version, creates what is
 * missing and prepares the statements; a store that fails any of this is never handed out. Ranks
 * are stored beside the sums they come from, and a rating updates its own row, the level's totals
 * and the day's totals inside one transaction, so lists can be read in index order. The statements
 * and the connection are shared state without a lock here, so calls on one store must not overlap.
 */
#include "level_server/sqlite_level_store.h"

#include <sqlite3.h>

#include <algorithm>

namespace level_server {
namespace {

// Stamped into the file's user_version by Prepare, which turns away a file with a higher number.
constexpr int kSchemaVersion = 1;

// Each rank index has the same columns and directions as the ORDER BY of its list query in
// Prepare; change one without the other and SQLite has to sort. The primary key of `ratings`
// allows one rating per player and level, which the upsert in Prepare relies on.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS levels(
  id TEXT PRIMARY KEY,
  name TEXT NOT NULL,
  author TEXT NOT NULL,
  data TEXT NOT NULL,
  uploaded_at INTEGER NOT NULL,
  rating_count INTEGER NOT NULL DEFAULT 0,
  score_sum INTEGER NOT NULL DEFAULT 0,
  rank REAL NOT NULL
) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS levels_by_rank ON levels(rank DESC, rating_count DESC, id);
CREATE TABLE IF NOT EXISTS ratings(
  player TEXT NOT NULL,
  level_id TEXT NOT NULL,
  day INTEGER NOT NULL,
  score INTEGER NOT NULL,
  ttf INTEGER NOT NULL,
  PRIMARY KEY(player, level_id)
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS daily_scores(
  day INTEGER NOT NULL,
  level_id TEXT NOT NULL,
  score_sum INTEGER NOT NULL,
  rating_count INTEGER NOT NULL,
  rank REAL NOT NULL,
  PRIMARY KEY(day, level_id)
) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS daily_by_rank ON daily_scores(day, rank DESC, rating_count DESC, level_id);
CREATE TABLE IF NOT EXISTS players(
  token TEXT PRIMARY KEY,
  issued_at INTEGER NOT NULL
) WITHOUT ROWID;
)sql";

// LevelRow reads these by position, so the order here must stay that of its initializer. The `l.`
// prefix means each query using them has to name the table `l`.
constexpr const char* kLevelColumns = "l.id, l.name, l.author, l.data, l.uploaded_at, l.rating_count, l.score_sum";

}  // namespace

/// One prepared statement, reset after each use.
class SqliteLevelStore::Statement {
 public:
  // A constructor cannot return the failure, so it is kept in `ok_` for Prepare to test. The
  // persistent flag tells SQLite that the statement will be kept and used many times.
  Statement(sqlite3* db, const std::string& sql) {
    ok_ = sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) == SQLITE_OK;
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  bool ok() const { return ok_; }

  // SQLITE_TRANSIENT makes SQLite copy the text during the call, so the view may end before the
  // statement is stepped. Parameters count from 1, while the columns read below count from 0.
  Statement& Bind(int i, std::string_view text) {
    sqlite3_bind_text(stmt_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& Bind(int i, std::int64_t value) {
    sqlite3_bind_int64(stmt_, i, value);
    return *this;
  }
  Statement& Bind(int i, double value) {
    sqlite3_bind_double(stmt_, i, value);
    return *this;
  }
  /// SQLITE_ROW, SQLITE_DONE or an error code.
  int Step() { return sqlite3_step(stmt_); }
  /// Runs a statement that returns no rows; resets it.
  bool Run() {
    // The code is taken before the reset, and a row counts as failure too, since only SQLITE_DONE
    // means that the statement ran to its end.
    const int rc = Step();
    Reset();
    return rc == SQLITE_DONE;
  }
  // Resetting ends the read or write the statement was holding open. Clearing sets every parameter
  // back to NULL, so a value from one call cannot slip into the next.
  void Reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  std::string Text(int column) const {
    // The text is fetched before its size: sqlite3_column_text may convert the value, and the byte
    // count then belongs to the converted form. A NULL column reads as an empty string.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
  }
  std::int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }

  StoredLevel LevelRow() const { return {Text(0), Text(1), Text(2), Text(3), Int(4), Int(5), Int(6)}; }
  /// Every row as a level; resets.
  std::vector<StoredLevel> Levels() {
    std::vector<StoredLevel> out;
    while (Step() == SQLITE_ROW) out.push_back(LevelRow());
    Reset();
    return out;
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  bool ok_ = false;
};

// SQLITE_OPEN_NOMUTEX leaves out SQLite's own lock on the connection, so the caller has to keep
// two threads from using it at once.
std::unique_ptr<SqliteLevelStore> SqliteLevelStore::Open(const std::filesystem::path& file, std::string& error) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) !=
      SQLITE_OK) {
    error = "cannot open " + file.string() + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
    // SQLite usually hands back a connection even when opening fails, and it must still be closed.
    // Closing a null one does nothing.
    sqlite3_close(db);
    return nullptr;
  }
  // From here the store owns the connection, so a failure in Prepare closes it through the
  // destructor.
  std::unique_ptr<SqliteLevelStore> store(new SqliteLevelStore(db));
  if (!store->Prepare(error)) return nullptr;
  return store;
}

SqliteLevelStore::SqliteLevelStore(sqlite3* db) : db_(db) {}

SqliteLevelStore::~SqliteLevelStore() {
  // The statements go before the connection they belong to.
  addLevel_.reset(), level_.reset(), top_.reset(), daily_.reset(), levelExists_.reset(), previousRating_.reset();
  putRating_.reset(), addToLevel_.reset(), addToDay_.reset(), hasPlayer_.reset(), addPlayer_.reset();
  // sqlite3_close refuses with SQLITE_BUSY while a statement is left, and the connection would
  // then stay open.
  sqlite3_close(db_);
}

bool SqliteLevelStore::Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// Checks the version before anything is written, so a file from a newer server is left as it was
// found. The tables come next, because SQLite cannot prepare a query on a table that does not
// exist.
bool SqliteLevelStore::Prepare(std::string& error) {
  // Waits up to five seconds for another connection's lock before a statement gives up as busy.
  sqlite3_busy_timeout(db_, 5000);
  Statement version(db_, "PRAGMA user_version");
  // A new file has version 0 and passes. A failed read gives -1, which passes here as well; the
  // commands below then meet the bad file and report it.
  const std::int64_t stored = version.Step() == SQLITE_ROW ? version.Int(0) : -1;
  // The journal mode cannot change inside a transaction, and an unfinished read would hold one
  // open.
  version.Reset();
  if (stored > kSchemaVersion) {
    error = "the database was written by a newer level server (version " + std::to_string(stored) + ")";
    return false;
  }
  if (!Exec("PRAGMA journal_mode=WAL") || !Exec("PRAGMA synchronous=NORMAL") || !Exec(kSchema) ||
      !Exec(("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str())) {
    error = std::string("not a level store: ") + sqlite3_errmsg(db_);
    return false;
  }
  const std::string cols = kLevelColumns;
  // An id already kept is left untouched and is no error; AddLevel tells the two cases apart by
  // the number of changed rows.
  addLevel_ = std::make_unique<Statement>(
      db_,
      "INSERT INTO levels(id, name, author, data, uploaded_at, rank) VALUES(?1, ?2, ?3, ?4, ?5, ?6) "
      "ON CONFLICT(id) DO NOTHING");
  level_ = std::make_unique<Statement>(db_, "SELECT " + cols + " FROM levels l WHERE l.id = ?1");
  // The id as last key gives levels with equal rank and count a fixed order, so repeated calls
  // list them alike.
  top_ = std::make_unique<Statement>(
      db_, "SELECT " + cols + " FROM levels l ORDER BY l.rank DESC, l.rating_count DESC, l.id LIMIT ?1");
  daily_ = std::make_unique<Statement>(
      db_, "SELECT " + cols +
               " FROM daily_scores d JOIN levels l ON l.id = d.level_id "
               "WHERE d.day = ?1 ORDER BY d.rank DESC, d.rating_count DESC, d.level_id LIMIT ?2");
  levelExists_ = std::make_unique<Statement>(db_, "SELECT 1 FROM levels WHERE id = ?1");
  previousRating_ =
      std::make_unique<Statement>(db_, "SELECT day, score FROM ratings WHERE player = ?1 AND level_id = ?2");
  putRating_ = std::make_unique<Statement>(
      db_,
      "INSERT INTO ratings(player, level_id, day, score, ttf) VALUES(?1, ?2, ?3, ?4, ?5) "
      "ON CONFLICT(player, level_id) DO UPDATE SET day = excluded.day, score = excluded.score, ttf = excluded.ttf");
  // SET reads the row as it was, so the rank takes the new sums.
  addToLevel_ =
      std::make_unique<Statement>(db_,
                                  "UPDATE levels SET score_sum = score_sum + ?2, rating_count = rating_count + ?3, "
                                  "rank = (score_sum + ?2 + ?4) / (rating_count + ?3 + ?5) WHERE id = ?1");
  // The day's rank is that of the top list over the day's ratings alone.
  addToDay_ = std::make_unique<Statement>(
      db_,
      "INSERT INTO daily_scores(day, level_id, score_sum, rating_count, rank) "
      "VALUES(?1, ?2, ?3, ?4, (?3 + ?5) / (?4 + ?6)) "
      "ON CONFLICT(day, level_id) DO UPDATE SET score_sum = score_sum + excluded.score_sum, "
      "rating_count = rating_count + excluded.rating_count, "
      "rank = (score_sum + excluded.score_sum + ?5) / (rating_count + excluded.rating_count + ?6)");
  hasPlayer_ = std::make_unique<Statement>(db_, "SELECT 1 FROM players WHERE token = ?1");
  addPlayer_ = std::make_unique<Statement>(db_, "INSERT OR IGNORE INTO players(token, issued_at) VALUES(?1, ?2)");
  // A new statement has to be added to this list too, or its failure to prepare would go unnoticed
  // until its first use.
  for (const auto* s :
       {addLevel_.get(), level_.get(), top_.get(), daily_.get(), levelExists_.get(), previousRating_.get(),
        putRating_.get(), addToLevel_.get(), addToDay_.get(), hasPlayer_.get(), addPlayer_.get()}) {
    if (!s->ok()) {
      error = std::string("cannot prepare the store's queries: ") + sqlite3_errmsg(db_);
      return false;
    }
  }
  return true;
}

// Opens no transaction of its own, which is what lets AddLevels call it inside one. The level
// starts with the rank of no ratings, so it has its place in the top list at once.
LevelStore::AddResult SqliteLevelStore::AddLevel(const StoredLevel& level) {
  addLevel_->Bind(1, level.id).Bind(2, level.name).Bind(3, level.by).Bind(4, level.data).Bind(5, level.uploadedAt);
  addLevel_->Bind(6, Rank(0, 0));
  if (!addLevel_->Run()) return AddResult::Failed;
  return sqlite3_changes(db_) > 0 ? AddResult::Added : AddResult::AlreadyKept;
}

// An id already kept does not stop the batch; a failed insert undoes all the levels before it.
bool SqliteLevelStore::AddLevels(std::span<const StoredLevel> levels) {
  if (!Exec("BEGIN")) return false;
  for (const StoredLevel& level : levels) {
    if (AddLevel(level) == AddResult::Failed) {
      Exec("ROLLBACK");
      return false;
    }
  }
  return Exec("COMMIT");
}

std::optional<StoredLevel> SqliteLevelStore::Level(std::string_view id) {
  level_->Bind(1, id);
  auto found = level_->Levels();
  if (found.empty()) return std::nullopt;
  return std::move(found.front());
}

std::vector<StoredLevel> SqliteLevelStore::TopLevels(std::size_t count) {
  top_->Bind(1, static_cast<std::int64_t>(count));
  return top_->Levels();
}

// Fills a short day from the top list, skipping levels already there. With `count` 10 and 3 rated
// that day it asks for 13: at most 3 of them are listed, so 10 candidates remain for 7 places, if
// the store has that many.
std::vector<StoredLevel> SqliteLevelStore::DailyBest(std::int64_t day, std::size_t count) {
  daily_->Bind(1, day).Bind(2, static_cast<std::int64_t>(count));
  std::vector<StoredLevel> best = daily_->Levels();
  if (best.size() < count) {
    for (StoredLevel& level : TopLevels(count + best.size())) {
      if (best.size() == count) break;
      const bool listed = std::any_of(best.begin(), best.end(), [&](const StoredLevel& b) { return b.id == level.id; });
      if (!listed) best.push_back(std::move(level));
    }
  }
  return best;
}

// The result says whether the level is known, and `failed` whether a write went wrong. `failed` is
// not set for an unknown level, so the caller has to clear it first.
bool SqliteLevelStore::TakeRating(std::string_view player, std::int64_t day, const Rating& rating, bool& failed) {
  levelExists_->Bind(1, rating.levelId);
  const bool known = levelExists_->Step() == SQLITE_ROW;
  levelExists_->Reset();
  if (!known) return false;

  // Read before putRating_ runs, because that statement overwrites the old day and score.
  previousRating_->Bind(1, player).Bind(2, rating.levelId);
  std::optional<std::pair<std::int64_t, std::int64_t>> previous;
  if (previousRating_->Step() == SQLITE_ROW) previous.emplace(previousRating_->Int(0), previousRating_->Int(1));
  previousRating_->Reset();

  // A player's new rating replaces their old one in the level's totals; the
  // day's totals count what was given that day.
  const std::int64_t scoreChange = rating.score - (previous ? previous->second : 0);
  // An old 5 replaced by a 3 changes the level's sum by -2 and its count by 0; a first rating of 3
  // gives +3 and +1. On the same day the day's row takes the same -2 and 0. On a later day it
  // takes the full +3 and +1, and the earlier day keeps its 5.
  const std::int64_t countChange = previous ? 0 : 1;
  const bool sameDay = previous && previous->first == day;
  // The chain stops at the first failed write, leaving the totals half updated; the rollback in
  // AddRatings undoes that.
  failed = !putRating_->Bind(1, player)
                .Bind(2, rating.levelId)
                .Bind(3, day)
                .Bind(4, std::int64_t{rating.score})
                .Bind(5, std::int64_t{rating.ttf})
                .Run() ||
           !addToLevel_->Bind(1, rating.levelId)
                .Bind(2, scoreChange)
                .Bind(3, countChange)
                .Bind(4, kPriorMean * kPriorWeight)
                .Bind(5, kPriorWeight)
                .Run() ||
           !addToDay_->Bind(1, day)
                .Bind(2, rating.levelId)
                .Bind(3, sameDay ? scoreChange : std::int64_t{rating.score})
                .Bind(4, sameDay ? std::int64_t{0} : std::int64_t{1})
                .Bind(5, kPriorMean * kPriorWeight)
                .Bind(6, kPriorWeight)
                .Run();
  return true;
}

// Returns how many ratings named a known level; the others are skipped. When a level appears
// twice, both count as taken and the later score stands.
std::optional<std::size_t> SqliteLevelStore::AddRatings(std::string_view player, std::int64_t day,
                                                        std::span<const Rating> ratings) {
  // IMMEDIATE takes the write lock at the start. A plain BEGIN would read the old rating first,
  // and another connection's write in between could make the later upgrade to writing fail.
  if (!Exec("BEGIN IMMEDIATE")) return std::nullopt;
  std::size_t taken = 0;
  for (const Rating& rating : ratings) {
    bool failed = false;
    if (TakeRating(player, day, rating, failed)) ++taken;
    if (failed) {
      Exec("ROLLBACK");
      return std::nullopt;
    }
  }
  // A failed COMMIT can leave the transaction open, and the next BEGIN would then fail, so it is
  // rolled back.
  if (!Exec("COMMIT")) {
    Exec("ROLLBACK");
    return std::nullopt;
  }
  return taken;
}

bool SqliteLevelStore::HasPlayer(std::string_view token) {
  hasPlayer_->Bind(1, token);
  const bool found = hasPlayer_->Step() == SQLITE_ROW;
  hasPlayer_->Reset();
  return found;
}

// A token already present keeps its first `issued_at`, and the call still returns true.
bool SqliteLevelStore::AddPlayer(std::string_view token, std::int64_t issuedAt) {
  return addPlayer_->Bind(1, token).Bind(2, issuedAt).Run();
}

}  // namespace level_server
