#include "engine/storage/player_prefs.h"

#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/storage/atomic_file.h"

namespace engine {
namespace {

constexpr int kFormatVersion = 1;

}  // namespace

PlayerPrefs& PlayerPrefs::Current() { return Engine::Instance().prefs(); }

PlayerPrefs::PlayerPrefs(std::filesystem::path file) : file_(std::move(file)) { Load(); }

void PlayerPrefs::Load() {
  std::error_code ec;
  if (!std::filesystem::exists(file_, ec)) return;
  std::ifstream in(file_, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object() || !json.contains("values") || !json["values"].is_object()) {
    KeepDamagedFile("it is not a settings file");
    return;
  }
  std::map<std::string, Value, std::less<>> loaded;
  for (auto& [key, entry] : json["values"].items()) {
    if (!entry.is_array() || entry.size() != 2 || !entry[0].is_string()) {
      KeepDamagedFile("the value of '" + key + "' is malformed");
      return;
    }
    const std::string type = entry[0].get<std::string>();
    const auto& v = entry[1];
    if (type == "i" && v.is_number_integer()) {
      loaded[key] = static_cast<int>(v.get<long long>());
    } else if (type == "f" && v.is_number()) {
      loaded[key] = v.get<float>();
    } else if (type == "s" && v.is_string()) {
      loaded[key] = v.get<std::string>();
    } else {
      KeepDamagedFile("the value of '" + key + "' is malformed");
      return;
    }
  }
  values_ = std::move(loaded);
}

void PlayerPrefs::KeepDamagedFile(const std::string& why) {
  std::filesystem::path backup = file_;
  backup += ".damaged";
  std::error_code ec;
  std::filesystem::copy_file(file_, backup, std::filesystem::copy_options::overwrite_existing, ec);
  Log::Error("Stored settings '", file_.string(), "' are damaged (", why, "); starting empty, the file is kept as '",
             backup.string(), "'");
  values_.clear();
}

bool PlayerPrefs::SaveNow() {
  nlohmann::json values = nlohmann::json::object();
  for (const auto& [key, value] : values_) {
    if (auto* i = std::get_if<int>(&value)) {
      values[key] = {"i", *i};
    } else if (auto* f = std::get_if<float>(&value)) {
      values[key] = {"f", *f};
    } else {
      values[key] = {"s", std::get<std::string>(value)};
    }
  }
  nlohmann::json doc = {{"version", kFormatVersion}, {"values", values}};
  std::error_code ec;
  std::filesystem::create_directories(file_.parent_path(), ec);
  std::string text = doc.dump(1);
  if (!AtomicFile::Write(file_, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()))) {
    Log::Error("Stored settings could not be written to '", file_.string(), "'");
    return false;
  }
  dirty_ = false;
  return true;
}

void PlayerPrefs::Put(std::string_view key, Value value) {
  // Writing what a key already holds leaves nothing to save, so a quit after
  // such writes does not touch the disk.
  if (auto it = values_.find(key); it != values_.end() && it->second == value) return;
  values_[std::string(key)] = std::move(value);
  dirty_ = true;
}

void PlayerPrefs::SetInt(std::string_view key, int value) { Current().Put(key, value); }
void PlayerPrefs::SetFloat(std::string_view key, float value) { Current().Put(key, value); }
void PlayerPrefs::SetString(std::string_view key, std::string value) { Current().Put(key, std::move(value)); }

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
  auto& values = Current().values_;
  auto it = values.find(key);
  if (it == values.end()) return defaultValue;
  if (auto* i = std::get_if<int>(&it->second)) return *i;
  return defaultValue;
}
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
  auto& values = Current().values_;
  auto it = values.find(key);
  if (it == values.end()) return defaultValue;
  if (auto* f = std::get_if<float>(&it->second)) return *f;
  return defaultValue;
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  auto& values = Current().values_;
  auto it = values.find(key);
  if (it == values.end()) return std::string(defaultValue);
  if (auto* s = std::get_if<std::string>(&it->second)) return *s;
  return std::string(defaultValue);
}
bool PlayerPrefs::HasKey(std::string_view key) {
  auto& values = Current().values_;
  return values.find(key) != values.end();
}
void PlayerPrefs::DeleteKey(std::string_view key) {
  auto& values = Current().values_;
  if (auto it = values.find(key); it != values.end()) {
    values.erase(it);
    Current().dirty_ = true;
  }
}
void PlayerPrefs::DeleteAll() {
  Current().values_.clear();
  Current().dirty_ = true;
}
bool PlayerPrefs::Save() { return Current().SaveNow(); }

}  // namespace engine
