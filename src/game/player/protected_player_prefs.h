#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/player/protected_store.h"

namespace game {

/// The player's protected key-value store: static, in memory for the whole
/// run, never on disk by itself (the profile keeps its snapshot). Main thread
/// only. See `ProtectedStore` for the rules.
class ProtectedPlayerPrefs {
 public:
  using DataTypes = ProtectedStore::DataTypes;

  static void SetBool(std::string_view key, bool value) { Store().SetBool(key, value); }
  static void SetInt(std::string_view key, std::int32_t value) { Store().SetInt(key, value); }
  static void SetLong(std::string_view key, std::int64_t value) { Store().SetLong(key, value); }
  static void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
  static void SetDouble(std::string_view key, double value) { Store().SetDouble(key, value); }
  static void SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }

  static bool GetBool(std::string_view key, bool defValue) { return Store().GetBool(key, defValue); }
  static std::int32_t GetInt(std::string_view key, std::int32_t defValue) { return Store().GetInt(key, defValue); }
  static std::int64_t GetLong(std::string_view key, std::int64_t defValue) { return Store().GetLong(key, defValue); }
  static float GetFloat(std::string_view key, float defValue) { return Store().GetFloat(key, defValue); }
  static double GetDouble(std::string_view key, double defValue) { return Store().GetDouble(key, defValue); }
  static std::string GetString(std::string_view key, std::string_view defValue) { return Store().GetString(key, defValue); }

  static bool HasKey(std::string_view key) { return Store().HasKey(key); }
  static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
  static void DeleteAll() { Store().DeleteAll(); }

  static std::vector<std::uint8_t> SaveToByteArray() { return Store().SaveToByteArray(); }
  /// False, with the store unchanged, for a damaged snapshot.
  [[nodiscard]] static bool LoadFromByteArray(std::span<const std::uint8_t> bytes) {
    return Store().LoadFromByteArray(bytes);
  }

  /// The live store itself (whole-store swaps of the profile).
  static ProtectedStore& Store();
};

}  // namespace game
