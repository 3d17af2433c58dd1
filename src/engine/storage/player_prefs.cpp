/*
 * Holds typed settings in memory and mirrors them to one JSON file. The constructor loads the
 * file; the static setters and getters then work on the current instance's `values_`, and changes
 * only raise `dirty_` until a save is asked for. A save copies the map and posts it to `writer_`,
 * whose thread builds the text and replaces the file. Loading either fills the map whole or leaves
 * it empty: a damaged file is first copied aside, and when that fails, or the file is unreadable,
 * too large or too new, `saveRefusal_` blocks saves so that it is not overwritten.
 */
#include "engine/storage/player_prefs.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/codec/base64.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/storage/atomic_file.h"

namespace engine {
namespace {

// Bytes compare by content: a snapshot made anew holds the same state.
template <class Value>
bool SameValue(const Value& a, const Value& b) {
  using SharedBytes = std::shared_ptr<const std::vector<std::uint8_t>>;
  const auto* x = std::get_if<SharedBytes>(&a);
  const auto* y = std::get_if<SharedBytes>(&b);
  // Comparing the variants directly would compare the pointers, and two arrays with equal contents
  // would count as different.
  if (x && y) return *x && *y && **x == **y;
  return a == b;
}

using Json = nlohmann::json;

// The length of the UTF-8 sequence at `at`, or 0 when it is not one (an
// overlong form, a surrogate, a code point past U+10FFFF or a cut sequence).
std::size_t Utf8SequenceAt(std::string_view text, std::size_t at) {
  const unsigned lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  // Limits for the second byte only, narrowed below for four leads: E0 and F0 raise the lower one
  // to shut out overlong forms, ED lowers the upper one to shut out surrogates, and F4 lowers it
  // to stop at U+10FFFF. Later bytes take the full 80 to BF.
  unsigned low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // Checked before the loop, which would otherwise read past the end of a cut sequence.
  if (text.size() - at < length) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const unsigned b = static_cast<unsigned char>(text[at + k]);
    if (b < (k == 1 ? low : 0x80) || b > (k == 1 ? high : 0xBF)) return 0;
  }
  return length;
}

bool IsUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = Utf8SequenceAt(text, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

// U+FFFD for each byte that starts no valid sequence.
std::string ReplaceInvalidUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = Utf8SequenceAt(text, i);
    if (n == 0) {
      out += "\xEF\xBF\xBD";
      // Moves on by one byte, so that valid text right after a broken sequence survives: E2 82
      // followed by 'A' gives two replacement characters and then 'A'.
      ++i;
    } else {
      out.append(text, i, n);
      i += n;
    }
  }
  return out;
}

// The text with its non-ASCII bytes as \xNN, for a log line about bad text.
std::string Escaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x20 && b < 0x7F) {
      out += c;
    } else {
      // Room for the backslash, the x, two digits and the closing zero.
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", b);
      out += hex;
    }
  }
  return out;
}

// `what` names the text in the log line; valid text is returned unchanged and without one.
std::string Utf8Checked(std::string_view text, std::string_view what) {
  if (IsUtf8(text)) return std::string(text);
  Log::Warning("Stored settings: ", what, " \"", Escaped(text),
               "\" is not valid UTF-8; it is stored with U+FFFD in place of each invalid byte");
  return ReplaceInvalidUtf8(text);
}

// A stored integer as an int; a value beyond the range reads as the nearest
// int, with a log line. Nothing for a number with a fraction.
std::optional<int> StoredInt(const std::string& key, const Json& v) {
  constexpr auto kMin = std::numeric_limits<int>::min();
  constexpr auto kMax = std::numeric_limits<int>::max();
  int value = 0;
  bool inRange = true;
  // Tested first because `is_number_integer` is true for unsigned values as well. Non-negative
  // numbers parse as unsigned: 3000000000 comes through here and reads as 2147483647.
  if (v.is_number_unsigned()) {
    const auto u = v.get<std::uint64_t>();
    inRange = u <= static_cast<std::uint64_t>(kMax);
    value = inRange ? static_cast<int>(u) : kMax;
  } else if (v.is_number_integer()) {
    const auto i = v.get<std::int64_t>();
    inRange = i >= kMin && i <= kMax;
    value = inRange ? static_cast<int>(i) : (i < 0 ? kMin : kMax);
  } else {
    // Digits beyond 64 bits parse as a float.
    const double d = v.get<double>();
    // 2.0 is accepted as 2, while 2.5 gives nothing, which `Parse` treats as a malformed entry.
    if (!std::isfinite(d) || std::trunc(d) != d) return std::nullopt;
    inRange = d >= kMin && d <= kMax;
    value = inRange ? static_cast<int>(d) : (d < 0 ? kMin : kMax);
  }
  if (!inRange) {
    Log::Warning("Stored setting '", key, "' holds ", v.dump(), ", outside the range of an int; it reads as ", value);
  }
  return value;
}

float StoredFloat(const std::string& key, const Json& v) {
  const double d = v.get<double>();
  constexpr double kMax = std::numeric_limits<float>::max();
  // The range is checked before the cast, since converting a double beyond the float range is
  // undefined. 1e39 thus reads as the largest float.
  if (std::abs(d) <= kMax) return static_cast<float>(d);
  const float value = static_cast<float>(d < 0 ? -kMax : kMax);
  Log::Warning("Stored setting '", key, "' holds ", v.dump(), ", outside the range of a float; it reads as ", value);
  return value;
}

// Keys are stored as UTF-8, so an invalid one is looked up as it was stored.
template <class Map>
auto Lookup(Map& values, std::string_view key) {
  // `Put` replaces invalid bytes before storing, so the same replacement here finds the entry
  // again.
  return IsUtf8(key) ? values.find(key) : values.find(ReplaceInvalidUtf8(key));
}

std::string UtcStamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
  return text;
}

}  // namespace

PlayerPrefs& PlayerPrefs::Current() { return Engine::Instance().prefs(); }

PlayerPrefs::PlayerPrefs(std::filesystem::path file) : file_(std::move(file)) { Load(); }

// Posted writes hold `this` and use its members, so they must finish before any of those are
// destroyed.
PlayerPrefs::~PlayerPrefs() { writer_.Flush(); }

void PlayerPrefs::Load() {
  // No writer runs yet, so a temporary file here is what a killed save left.
  if (AtomicFile::RemoveStaleTemporary(file_)) {
    Log::Warning("Stored settings: removed '", AtomicFile::TemporaryPath(file_).string(),
                 "', left by a save that was cut off; '", file_.string(), "' holds the last whole save");
  }
  std::error_code error;
  auto bytes = AtomicFile::Read(file_, kMaxFileBytes, error);
  if (!bytes) {
    // A missing file is the normal first start: the map stays empty and saves are allowed.
    if (error == std::errc::no_such_file_or_directory) return;
    if (error == std::errc::file_too_large) {
      std::error_code ignored;
      RefuseSaves("'" + file_.string() + "' is " + std::to_string(std::filesystem::file_size(file_, ignored)) +
                  " bytes, more than the " + std::to_string(kMaxFileBytes) + " this game reads");
    } else {
      RefuseSaves("'" + file_.string() + "' could not be read (" + error.message() + ")");
    }
    return;
  }
  // By now `Parse` has either had the damaged file copied aside, leaving saves allowed, or refused
  // them.
  if (!Parse(*bytes)) values_.clear();
}

bool PlayerPrefs::Parse(const std::vector<std::uint8_t>& bytes) {
  // The last argument turns exceptions off; text that is not JSON comes back as a discarded value.
  auto json = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    KeepDamagedFile(bytes, "it is not a settings file");
    return false;
  }
  // Files from before the version field are version 1.
  if (auto version = json.find("version"); version != json.end()) {
    if (!version->is_number_integer() || version->get<std::int64_t>() < 1) {
      KeepDamagedFile(bytes, "its version " + version->dump() + " is not a format version");
      return false;
    }
    // A newer format is refused rather than treated as damage, since a save from here would
    // replace it with the older format.
    if (version->get<std::int64_t>() > kFormatVersion) {
      RefuseSaves("'" + file_.string() + "' is of format version " + version->dump() + ", newer than this game's " +
                  std::to_string(kFormatVersion));
      return false;
    }
  }
  auto values = json.find("values");
  if (values == json.end() || !values->is_object()) {
    KeepDamagedFile(bytes, "it is not a settings file");
    return false;
  }
  // Filled apart from `values_`, so a bad entry halfway through leaves no partial settings behind.
  Values loaded;
  for (auto& [key, entry] : values->items()) {
    // Each entry is a pair of type letter and value, such as ["i", 5].
    if (!entry.is_array() || entry.size() != 2 || !entry[0].is_string()) {
      KeepDamagedFile(bytes, "the value of '" + key + "' is malformed");
      return false;
    }
    const std::string type = entry[0].get<std::string>();
    const Json& v = entry[1];
    std::optional<int> i;
    // The assignment belongs to the test: a number with a fraction yields no int, matches no later
    // branch and ends as malformed.
    if (type == "i" && v.is_number() && (i = StoredInt(key, v))) {
      loaded[key] = *i;
    } else if (type == "f" && v.is_number()) {
      loaded[key] = StoredFloat(key, v);
    } else if (type == "s" && v.is_string()) {
      // Byte arrays are saved under "s" too, so after a reload they are held as Base64 text, which
      // `GetBase64` decodes on demand.
      loaded[key] = v.get<std::string>();
    } else {
      KeepDamagedFile(bytes, "the value of '" + key + "' is malformed");
      return false;
    }
  }
  values_ = std::move(loaded);
  return true;
}

void PlayerPrefs::KeepDamagedFile(const std::vector<std::uint8_t>& bytes, const std::string& why) {
  std::error_code error;
  // With a copy on disk the original may be overwritten by the next save, so saves stay allowed.
  // Without one, refusing them is what preserves the contents.
  if (auto copy = CopyAside(bytes, error)) {
    Log::Error("Stored settings '", file_.string(), "' are damaged (", why, "); starting empty, the file is kept as '",
               copy->string(), "'");
    return;
  }
  RefuseSaves("'" + file_.string() + "' are damaged (" + why + ") and could not be copied aside (" + error.message() +
              "; no copy is left)");
}

std::optional<std::filesystem::path> PlayerPrefs::CopyAside(const std::vector<std::uint8_t>& bytes,
                                                            std::error_code& error) const {
  // Never over an earlier copy: that one may hold the progress.
  const std::string stem = file_.filename().string() + ".damaged-" + UtcStamp() + "-";
  for (int n = 1; n <= 1000; ++n) {
    const std::filesystem::path copy = file_.parent_path() / (stem + std::to_string(n));
    if (!AtomicFile::WriteNew(copy, bytes, error)) {
      // Only a taken name leads to the next number; another error, such as a full disk, would meet
      // the next name as well. If all 1000 are taken, `error` still says `file_exists`.
      if (error == std::errc::file_exists) continue;
      return std::nullopt;
    }
    // Kept only once it reads back whole.
    auto back = AtomicFile::Read(copy, bytes.size(), error);
    // The limit is the expected size, so a longer file fails the read and a shorter or altered one
    // fails the comparison.
    if (back && *back == bytes) return copy;
    // A read that succeeded with the wrong contents has set no error, and the caller prints one.
    if (!error) error = std::make_error_code(std::errc::io_error);
    std::error_code ignored;
    std::filesystem::remove(copy, ignored);
    return std::nullopt;
  }
  return std::nullopt;
}

void PlayerPrefs::RefuseSaves(std::string why) {
  values_.clear();
  // A non-empty text is itself the switch that `SaveNow` tests, so `why` must not be empty.
  saveRefusal_ = std::move(why);
  Log::Error("Stored settings: ", saveRefusal_,
             "; running on defaults, the file is kept untouched and nothing is saved over it");
}

bool PlayerPrefs::SaveNow() {
  if (!saveRefusal_.empty()) {
    Log::Error("Stored settings not saved: ", saveRefusal_, ", and it is kept as it is");
    return false;
  }
  // The copy is the main thread's whole share; the text is made on the writer.
  auto snapshot = std::make_shared<const Values>(values_);
  // The closure shares ownership of the snapshot, so later changes to `values_` do not reach the
  // writer's thread. Byte arrays are held by pointer to const, so the snapshot shares them instead
  // of copying their contents.
  writer_.Post([this, snapshot] { Write(*snapshot); });
  // Cleared when the save is posted, not when it reaches the disk; a failed write shows in
  // `lastWriteFailed_` and the log.
  dirty_ = false;
  return true;
}

void PlayerPrefs::FlushNow() { writer_.Flush(); }

// Runs on the writer's thread, so it works from the snapshot and must not read `values_`, which
// the setters may be changing.
void PlayerPrefs::Write(const Values& snapshot) {
  Json values = Json::object();
  for (const auto& [key, value] : snapshot) {
    if (auto* i = std::get_if<int>(&value)) {
      // A braced list whose elements are not all key and value pairs becomes a JSON array, here
      // ["i", 5] for the int 5. `doc` below consists of such pairs and becomes an object.
      values[key] = {"i", *i};
    } else if (auto* f = std::get_if<float>(&value)) {
      values[key] = {"f", *f};
    } else if (auto* s = std::get_if<std::string>(&value)) {
      values[key] = {"s", *s};
    } else {
      // The encoding is done here, so the thread that saves does not pay for it.
      values[key] = {"s", Base64::Encode(*std::get<SharedBytes>(value))};
    }
  }
  const Json doc = {{"version", kFormatVersion}, {"values", std::move(values)}};
  // Text is checked when set; replacing here only keeps a slip from aborting.
  const std::string text = doc.dump(1, ' ', false, Json::error_handler_t::replace);
  std::error_code error;
  const bool written =
      AtomicFile::Write(file_, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), error);
  lastWriteFailed_ = !written;
  if (!written) {
    Log::Error("Stored settings could not be written to '", file_.string(), "' (", error.message(),
               "); the file holds the last save that was");
  }
}

void PlayerPrefs::Put(std::string_view key, Value value) {
  // Writing what a key already holds leaves nothing to save, so a quit after
  // such writes does not touch the disk.
  if (const Value* held = Find(key); held && SameValue(*held, value)) return;
  // A value of another type counts as a change even when the numbers agree: the float 1 replaces
  // the int 1.
  values_[Utf8Checked(key, "the key")] = std::move(value);
  dirty_ = true;
}

const PlayerPrefs::Value* PlayerPrefs::Find(std::string_view key) const {
  auto it = Lookup(values_, key);
  // The pointer leads into `values_` and is valid only until that entry is erased, so callers use
  // it at once.
  return it == values_.end() ? nullptr : &it->second;
}

void PlayerPrefs::SetInt(std::string_view key, int value) { Current().Put(key, value); }

void PlayerPrefs::SetFloat(std::string_view key, float value) {
  // JSON has no NaN: it would be written as null, and the next load would then take the whole file
  // for damaged. Infinity has the same problem, hence the largest float of the same sign below.
  if (std::isnan(value)) {
    Log::Warning("Stored setting '", Escaped(key), "': NaN is not stored; the key keeps its value");
    return;
  }
  if (std::isinf(value)) {
    value = std::copysign(std::numeric_limits<float>::max(), value);
    Log::Warning("Stored setting '", Escaped(key), "': infinity is stored as ", value);
  }
  Current().Put(key, value);
}

void PlayerPrefs::SetString(std::string_view key, std::string value) {
  // Valid text skips the copy that `Utf8Checked` makes and is moved into the map.
  if (!IsUtf8(value)) value = Utf8Checked(value, "the text of '" + Escaped(key) + "'");
  Current().Put(key, std::move(value));
}

void PlayerPrefs::SetBase64(std::string_view key, std::vector<std::uint8_t> bytes) {
  Current().Put(key, std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes)));
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
  const Value* value = Current().Find(key);
  // Only the exact type matches: a key set with `SetFloat` gives the default here, with no
  // conversion.
  const int* i = value ? std::get_if<int>(value) : nullptr;
  return i ? *i : defaultValue;
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
  const Value* value = Current().Find(key);
  const float* f = value ? std::get_if<float>(value) : nullptr;
  return f ? *f : defaultValue;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  const Value* value = Current().Find(key);
  if (!value) return std::string(defaultValue);
  if (auto* s = std::get_if<std::string>(value)) return *s;
  // Bytes set in this run read as the same Base64 text that they would after a save and reload.
  if (auto* bytes = std::get_if<SharedBytes>(value)) return Base64::Encode(**bytes);
  return std::string(defaultValue);
}

std::optional<std::vector<std::uint8_t>> PlayerPrefs::GetBase64(std::string_view key) {
  const Value* value = Current().Find(key);
  // A missing key and a key holding a number both give an empty array, not an empty optional.
  if (!value) return std::vector<std::uint8_t>{};
  if (auto* bytes = std::get_if<SharedBytes>(value)) return **bytes;
  if (auto* s = std::get_if<std::string>(value)) return Base64::Decode(*s);
  return std::vector<std::uint8_t>{};
}

bool PlayerPrefs::HasKey(std::string_view key) { return Current().Find(key) != nullptr; }

void PlayerPrefs::DeleteKey(std::string_view key) {
  auto& prefs = Current();
  auto it = Lookup(prefs.values_, key);
  // Deleting a key that is not there leaves `dirty_` alone, so it causes no save.
  if (it == prefs.values_.end()) return;
  prefs.values_.erase(it);
  prefs.dirty_ = true;
}

void PlayerPrefs::DeleteAll() {
  // A refusal to save stays in force: emptying the map does not touch `saveRefusal_`.
  Current().values_.clear();
  Current().dirty_ = true;
}

bool PlayerPrefs::Save() { return Current().SaveNow(); }

void PlayerPrefs::Flush() { Current().FlushNow(); }

}  // namespace engine
