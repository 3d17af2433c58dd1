#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/storage/coalescing_writer.h"

namespace engine {

/// Stored settings: int, float and string values under text keys, kept in
/// memory and written to one file in the data folder by `Save` (and when the
/// engine shuts down). A key holds one type at a time; reading it as another
/// type gives the default. Main thread only; static functions act on the
/// running engine's store.
///
/// A save copies the store and hands the copy to a writer thread, which
/// writes a temporary file, flushes it and renames it, so a crash leaves the
/// last whole file. Saves reach the disk in order, the newest state wins, and
/// all are on disk before the engine is gone.
///
/// The player's file is never lost. A file that cannot be read (no
/// permission, an I/O error, larger than `kMaxFileBytes`) or that a newer
/// game wrote (a higher format version) is left untouched: the store starts
/// empty and nothing is saved over it in this run. A damaged file is copied
/// aside under a name of its own (`settings.json.damaged-<UTC time>-<n>`) and
/// the copy is read back; the store starts empty. When the copy cannot be
/// made, the damaged file stays and nothing is saved over it either. Text
/// that is not UTF-8 (a value or a key) is stored with U+FFFD in place of
/// each invalid byte, and a stored integer outside the int range reads as
/// the nearest int; each with a log line.
class PlayerPrefs {
 public:
  /// Larger files are not read (a settings file holds a few hundred KB).
  static constexpr std::size_t kMaxFileBytes = 16u << 20;
  /// The format this game writes; files of a higher one are left alone.
  static constexpr int kFormatVersion = 1;

  static void SetInt(std::string_view key, int value);
  static int GetInt(std::string_view key, int defaultValue = 0);
  /// Infinities are stored as the largest finite float of their sign; NaN is
  /// not stored (the key keeps its value). Both with a log line.
  static void SetFloat(std::string_view key, float value);
  static float GetFloat(std::string_view key, float defaultValue = 0);
  static void SetString(std::string_view key, std::string value);
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");
  /// A string value given as the bytes of its Base64 text: the text is made
  /// only when written (on the writer thread) or read as a string, so a
  /// large binary value costs a save no encoding on the main thread.
  static void SetBase64(std::string_view key, std::vector<std::uint8_t> bytes);
  /// The bytes under `key`: those given to SetBase64, or a string's Base64
  /// text decoded. Empty when the key is missing or holds no string; nothing
  /// when the string is not Base64.
  static std::optional<std::vector<std::uint8_t>> GetBase64(std::string_view key);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  /// Hands the store to the writer and returns at once. False (with a log
  /// line) when saves are refused in this run (see above). A write that
  /// fails on the writer is logged there; the next save writes again.
  static bool Save();
  /// Blocks until every save so far is on disk (quit, tests).
  static void Flush();

  /// Loads the store kept in `file` (which need not exist yet) and removes a
  /// temporary file that a save cut off left beside it.
  explicit PlayerPrefs(std::filesystem::path file);
  /// Finishes every save.
  ~PlayerPrefs();
  PlayerPrefs(const PlayerPrefs&) = delete;
  PlayerPrefs& operator=(const PlayerPrefs&) = delete;

  bool SaveNow();
  void FlushNow();
  /// Changed since the last save (setting a key to what it holds changes
  /// nothing), or the last write failed.
  bool dirty() const { return dirty_ || lastWriteFailed_; }
  /// Why saves are refused in this run; empty while they are allowed.
  const std::string& saveRefusal() const { return saveRefusal_; }

 private:
  using SharedBytes = std::shared_ptr<const std::vector<std::uint8_t>>;
  using Value = std::variant<int, float, std::string, SharedBytes>;
  using Values = std::map<std::string, Value, std::less<>>;

  static PlayerPrefs& Current();
  void Load();
  /// False when the file holds no settings of a version we write.
  bool Parse(const std::vector<std::uint8_t>& bytes);
  void KeepDamagedFile(const std::vector<std::uint8_t>& bytes, const std::string& why);
  std::optional<std::filesystem::path> CopyAside(const std::vector<std::uint8_t>& bytes, std::error_code& error) const;
  void RefuseSaves(std::string why);
  void Write(const Values& values);
  void Put(std::string_view key, Value value);
  const Value* Find(std::string_view key) const;

  std::filesystem::path file_;
  Values values_;
  bool dirty_ = false;
  std::string saveRefusal_;
  std::atomic<bool> lastWriteFailed_ = false;
  // Last: destroyed first, so its thread is done before the rest goes.
  CoalescingWriter writer_;
};

}  // namespace engine
