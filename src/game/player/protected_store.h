#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace game {

/// Content equality and hash of byte arrays (h = h * 31 + byte from 17).
struct ArrayEqualityComparer {
  std::size_t operator()(const std::vector<std::uint8_t>& bytes) const {
    std::uint32_t h = 17;
    for (std::uint8_t b : bytes) h = h * 31u + b;
    return h;
  }
  bool operator()(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) const { return a == b; }
};

/// One typed key-value store with scrambled keys and values, and its snapshot
/// byte form. `ProtectedPlayerPrefs` is the app's one live store; a loose
/// `ProtectedStore` reads a snapshot without touching it (the cloud figures).
class ProtectedStore {
 public:
  /// The numbers are written into the snapshot.
  enum class DataTypes : std::int32_t { Bool = 0, Int = 1, Long = 2, Float = 3, Double = 4, String = 5, UNKNOWN = 6 };
  struct ObjectData {
    DataTypes type = DataTypes::UNKNOWN;
    std::vector<std::uint8_t> values;  // scrambled
  };

  void SetBool(std::string_view key, bool value);
  void SetInt(std::string_view key, std::int32_t value);
  void SetLong(std::string_view key, std::int64_t value);
  void SetFloat(std::string_view key, float value);
  void SetDouble(std::string_view key, double value);
  void SetString(std::string_view key, std::string_view value);

  /// The stored value, or the default when the key is missing or holds
  /// another type (no conversion between types).
  bool GetBool(std::string_view key, bool defValue) const;
  std::int32_t GetInt(std::string_view key, std::int32_t defValue) const;
  std::int64_t GetLong(std::string_view key, std::int64_t defValue) const;
  float GetFloat(std::string_view key, float defValue) const;
  double GetDouble(std::string_view key, double defValue) const;
  std::string GetString(std::string_view key, std::string_view defValue) const;

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();
  std::size_t size() const { return entries_.size(); }

  /// The snapshot: per entry, in the order keys were first added, the key
  /// length, the scrambled key, the type, the value length and the scrambled
  /// value (lengths and type 32-bit signed little-endian). Empty store: empty.
  std::vector<std::uint8_t> SaveToByteArray() const;
  /// Replaces the whole store by a snapshot's entries (empty bytes: an empty
  /// store). A damaged snapshot (a length outside the bytes, an unknown type,
  /// a value of the wrong size for its type, a repeated key) is rejected
  /// whole: false, with a log line, and the store stays as it was.
  [[nodiscard]] bool LoadFromByteArray(std::span<const std::uint8_t> bytes);

 private:
  void SetValue(std::string_view key, DataTypes type, std::vector<std::uint8_t> value);
  /// The unscrambled value bytes, when the key holds the type.
  std::optional<std::vector<std::uint8_t>> Plain(std::string_view key, DataTypes type) const;

  std::vector<std::pair<std::vector<std::uint8_t>, ObjectData>> entries_;
  std::unordered_map<std::vector<std::uint8_t>, std::size_t, ArrayEqualityComparer, ArrayEqualityComparer> index_;
};

}  // namespace game
