#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

/// Stored settings: int, float and string values under text keys, kept in
/// memory and written to one file in the data folder by `Save` (and when the
/// app quits). A key holds one type at a time; reading it as another type
/// gives the default. The file is written to a temporary file, flushed and
/// renamed, so a crash never leaves half a file. A damaged file gives an
/// empty store; it is kept beside as a backup and logged. Static functions
/// act on the running engine's store.
class PlayerPrefs {
 public:
  static void SetInt(std::string_view key, int value);
  static int GetInt(std::string_view key, int defaultValue = 0);
  static void SetFloat(std::string_view key, float value);
  static float GetFloat(std::string_view key, float defaultValue = 0);
  static void SetString(std::string_view key, std::string value);
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  /// Writes the store to disk now. False (with a log line) if it could not.
  static bool Save();

  /// Loads the store kept in `file` (which need not exist yet).
  explicit PlayerPrefs(std::filesystem::path file);
  bool SaveNow();
  /// True when a value changed since the last load or save (setting a key to
  /// what it holds changes nothing).
  bool dirty() const { return dirty_; }

 private:
  using Value = std::variant<int, float, std::string>;
  static PlayerPrefs& Current();
  void Load();
  void KeepDamagedFile(const std::string& why);
  void Put(std::string_view key, Value value);

  std::filesystem::path file_;
  std::map<std::string, Value, std::less<>> values_;
  bool dirty_ = false;
};

}  // namespace engine
