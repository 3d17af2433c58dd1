/*
 * Keeps typed values in two structures that must agree: entries_ holds the records in the order
 * their keys were first added, and index_ maps a scrambled key to its position there. Setters turn
 * a value into plain bytes and hand them to SetValue, which scrambles them; getters go through
 * Plain, which finds the key, checks the type and unscrambles a copy. Snapshots carry the
 * scrambled bytes as they stand, so saving and loading never run the scramble, and a change to it
 * would make old snapshots unreadable.
 */
#include "game/player/protected_store.h"

#include <bit>
#include <cstring>
#include <limits>

#include "engine/core/log.h"
#include "game/player/protetcted_util.h"

namespace game {
namespace {

using Bytes = std::vector<std::uint8_t>;
using DataTypes = ProtectedStore::DataTypes;

// Copies the value's memory as it lies, so the order is little-endian only because the machine is:
// the 32-bit 258 becomes 02 01 00 00.
template <class T>
Bytes ToLittleEndian(T value) {
  static_assert(std::endian::native == std::endian::little, "the byte forms assume a little-endian machine");
  Bytes out(sizeof(T));
  std::memcpy(out.data(), &value, sizeof(T));
  return out;
}

// Has no length check of its own: the caller must pass at least sizeof(T) bytes.
template <class T>
T FromLittleEndian(const Bytes& bytes) {
  T value{};
  std::memcpy(&value, bytes.data(), sizeof(T));
  return value;
}

// The exact size of a value of each fixed-size type; -1 for text.
int ValueSize(std::int32_t type) {
  // The enum's fixed 32-bit base makes this cast valid for whatever number a snapshot holds.
  // UNKNOWN and unlisted numbers give -2, which LoadFromByteArray refuses.
  switch (static_cast<DataTypes>(type)) {
    case DataTypes::Bool: return 1;
    case DataTypes::Int: case DataTypes::Float: return 4;
    case DataTypes::Long: case DataTypes::Double: return 8;
    case DataTypes::String: return -1;
    default: return -2;
  }
}

}  // namespace

// A key already present keeps its place in entries_ but takes the new type along with the value:
// after SetInt, a SetString on the same key makes GetInt return its default.
void ProtectedStore::SetValue(std::string_view key, DataTypes type, Bytes value) {
  Bytes scrambledKey = ProtetctedUtil::ScrambleKey(key);
  ProtetctedUtil::EncodeDecodeInplace(value);
  if (auto it = index_.find(scrambledKey); it != index_.end()) {
    entries_[it->second].second = ObjectData{type, std::move(value)};
    return;
  }
  // Must come before the append, while size() is still the new record's position and the key has
  // not been moved away.
  index_.emplace(scrambledKey, entries_.size());
  entries_.emplace_back(std::move(scrambledKey), ObjectData{type, std::move(value)});
}

// Scrambles the wanted key just as SetValue does, so the lookup compares stored bytes and no
// stored key is ever unscrambled.
std::optional<Bytes> ProtectedStore::Plain(std::string_view key, DataTypes type) const {
  auto it = index_.find(ProtetctedUtil::ScrambleKey(key));
  if (it == index_.end()) return std::nullopt;
  const ObjectData& data = entries_[it->second].second;
  if (data.type != type) return std::nullopt;
  return ProtetctedUtil::EncodeDecode(data.values);
}

void ProtectedStore::SetBool(std::string_view key, bool value) { SetValue(key, DataTypes::Bool, Bytes{value ? std::uint8_t{1} : std::uint8_t{0}}); }
void ProtectedStore::SetInt(std::string_view key, std::int32_t value) { SetValue(key, DataTypes::Int, ToLittleEndian(value)); }
void ProtectedStore::SetLong(std::string_view key, std::int64_t value) { SetValue(key, DataTypes::Long, ToLittleEndian(value)); }
void ProtectedStore::SetFloat(std::string_view key, float value) { SetValue(key, DataTypes::Float, ToLittleEndian(value)); }
void ProtectedStore::SetDouble(std::string_view key, double value) { SetValue(key, DataTypes::Double, ToLittleEndian(value)); }
void ProtectedStore::SetString(std::string_view key, std::string_view value) {
  SetValue(key, DataTypes::String, Bytes(value.begin(), value.end()));
}

// Loaded snapshots are checked for exact value sizes, so every read below has
// the bytes it needs.
bool ProtectedStore::GetBool(std::string_view key, bool defValue) const {
  auto v = Plain(key, DataTypes::Bool);
  return v ? (*v)[0] != 0 : defValue;
}
std::int32_t ProtectedStore::GetInt(std::string_view key, std::int32_t defValue) const {
  auto v = Plain(key, DataTypes::Int);
  return v ? FromLittleEndian<std::int32_t>(*v) : defValue;
}
std::int64_t ProtectedStore::GetLong(std::string_view key, std::int64_t defValue) const {
  auto v = Plain(key, DataTypes::Long);
  return v ? FromLittleEndian<std::int64_t>(*v) : defValue;
}
float ProtectedStore::GetFloat(std::string_view key, float defValue) const {
  auto v = Plain(key, DataTypes::Float);
  return v ? FromLittleEndian<float>(*v) : defValue;
}
double ProtectedStore::GetDouble(std::string_view key, double defValue) const {
  auto v = Plain(key, DataTypes::Double);
  return v ? FromLittleEndian<double>(*v) : defValue;
}
std::string ProtectedStore::GetString(std::string_view key, std::string_view defValue) const {
  auto v = Plain(key, DataTypes::String);
  // A stored empty text is still a value: the result is then empty, not the default.
  return v ? std::string(v->begin(), v->end()) : std::string(defValue);
}

// Ignores the type, so a getter can still return its default for a key that is present.
bool ProtectedStore::HasKey(std::string_view key) const { return index_.contains(ProtetctedUtil::ScrambleKey(key)); }

void ProtectedStore::DeleteKey(std::string_view key) {
  auto it = index_.find(ProtetctedUtil::ScrambleKey(key));
  if (it == index_.end()) return;
  // Erasing moves the later records down by one, which makes their indexed positions stale: with
  // A, B, C at 0, 1, 2, deleting A puts B at 0. The index is therefore rebuilt, at a cost that
  // grows with the number of entries.
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(it->second));
  index_.clear();
  for (std::size_t i = 0; i < entries_.size(); ++i) index_.emplace(entries_[i].first, i);
}

void ProtectedStore::DeleteAll() {
  entries_.clear();
  index_.clear();
}

std::vector<std::uint8_t> ProtectedStore::SaveToByteArray() const {
  // Sized once and filled by plain copies: a save takes this on the main thread.
  std::size_t total = 0;
  // The 12 covers three 4-byte fields: key length, type and value length. A 3-byte key with an Int
  // takes 12 + 3 + 4 = 19 bytes. This sum must match what the loop below writes, since put has no
  // bounds check.
  for (auto& [key, data] : entries_) total += 12 + key.size() + data.values.size();
  Bytes out(total);
  std::uint8_t* at = out.data();
  auto put = [&at](const void* from, std::size_t size) {
    // An empty vector's data() may be null, which memcpy must not be given even for zero bytes.
    if (size > 0) std::memcpy(at, from, size);
    at += size;
  };
  for (auto& [key, data] : entries_) {
    const std::int32_t header[] = {static_cast<std::int32_t>(key.size()), static_cast<std::int32_t>(data.type),
                                   static_cast<std::int32_t>(data.values.size())};
    put(&header[0], 4);
    put(key.data(), key.size());
    // Type and value length lie side by side in both the array and the record, so one 8-byte copy
    // writes the two.
    put(&header[1], 8);
    put(data.values.data(), data.values.size());
  }
  return out;
}

// Fills a separate store and moves it over this one only after the last record has passed, which
// is why a rejection halfway leaves the current entries alone.
bool ProtectedStore::LoadFromByteArray(std::span<const std::uint8_t> bytes) {
  ProtectedStore loaded;
  std::size_t p = 0;
  auto readInt32 = [&](std::int32_t& v) {
    // p never exceeds the size, so this subtraction cannot wrap below zero.
    if (bytes.size() - p < 4) return false;
    std::memcpy(&v, bytes.data() + p, 4);
    p += 4;
    return true;
  };
  auto readBytes = [&](std::int32_t n, Bytes& out) {
    // The sign is tested before the cast, which would turn a negative length into a huge unsigned
    // one.
    if (n < 0 || bytes.size() - p < static_cast<std::size_t>(n)) return false;
    out.assign(bytes.begin() + static_cast<std::ptrdiff_t>(p), bytes.begin() + static_cast<std::ptrdiff_t>(p + n));
    p += static_cast<std::size_t>(n);
    return true;
  };
  while (p < bytes.size()) {
    const std::size_t recordStart = p;
    std::int32_t keyLength = 0, type = 0, valueLength = 0;
    Bytes key, value;
    auto reject = [&](const char* why) {
      engine::Log::Error("Protected store: damaged snapshot rejected (", why, " in the record at byte ", recordStart,
                         " of ", bytes.size(), ")");
      return false;
    };
    if (!readInt32(keyLength) || !readBytes(keyLength, key)) return reject("a key length outside the bytes");
    if (!readInt32(type)) return reject("a record cut before its type");
    const int size = ValueSize(type);
    if (size == -2) return reject("an unknown type");
    if (!readInt32(valueLength) || !readBytes(valueLength, value)) return reject("a value length outside the bytes");
    // Getters read fixed sizes unchecked and rely on this: an Int record with length 8 is refused,
    // while text may have any length that fits.
    if (size >= 0 && valueLength != size) return reject("a value of the wrong size for its type");
    // A second record under the same key would sit in entries_ where the index could not reach it,
    // yet still be counted and saved.
    if (loaded.index_.contains(key)) return reject("a repeated key");
    loaded.index_.emplace(key, loaded.entries_.size());
    loaded.entries_.emplace_back(std::move(key), ObjectData{static_cast<DataTypes>(type), std::move(value)});
  }
  *this = std::move(loaded);
  return true;
}

}  // namespace game
