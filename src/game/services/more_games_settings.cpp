/*
 * Reads the settings resource as JSON and lays its values over the defaults. Load starts from a
 * default object and hands the text to LoadData, which passes the flags and the number through
 * small readers that return nothing for an unusable value. One bad member therefore costs only its
 * own setting, and a text without a "Settings" object changes none.
 */
#include "game/services/more_games_settings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/assets/resources.h"

namespace game {
namespace {

std::string Lower(std::string text) {
  // Bytes go in as unsigned char because std::tolower is undefined for negative values other than
  // EOF.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// "True" and "FALSE" count as flags; the number 1 or the text "yes" gives nothing.
std::optional<bool> Flag(const nlohmann::json& value) {
  if (value.is_boolean()) return value.get<bool>();
  if (!value.is_string()) return std::nullopt;
  const std::string text = Lower(value.get<std::string>());
  if (text == "true") return true;
  if (text == "false") return false;
  return std::nullopt;
}

std::optional<int> Number(const nlohmann::json& value) {
  if (value.is_number_integer()) {
    const auto n = value.get<long long>();
    if (n >= 0 && n <= 100) return static_cast<int>(n);
    return std::nullopt;
  }
  if (!value.is_string()) return std::nullopt;
  const std::string text = value.get<std::string>();
  int n = 0;
  // The whole string must be the number: "12" gives 12, while "12a" and " 12" give nothing.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return n;
}

}  // namespace

MoreGamesSettings MoreGamesSettings::Load() {
  MoreGamesSettings settings;
  if (!engine::Resources::Exists(kResource)) {
    settings.Log(engine::LogLevel::Error, "More Games settings error.");
    return settings;
  }
  if (auto text = engine::Resources::LoadText(kResource)) settings.LoadData(*text);
  return settings;
}

void MoreGamesSettings::LoadData(std::string_view text) {
  // With exceptions off, broken JSON yields a discarded value, which is not an object and so ends
  // in the error branch.
  const auto json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_object() || !json.contains("Settings") || !json["Settings"].is_object()) {
    engine::Log::Error("More Games LOG: the settings text is not {\"Settings\": {...}}");
    return;
  }
  const nlohmann::json& s = json["Settings"];
  auto apply = [&](const char* key, auto read, auto& field) {
    // Tested first because operator[] on a const object requires the key to exist.
    if (!s.contains(key)) return;
    if (auto value = read(s[key])) {
      field = *value;
    } else {
      engine::Log::Error("More Games LOG: the setting ", key, " has a bad value: ", s[key].dump());
    }
  };
  if (s.contains("GameName") && s["GameName"].is_string()) gameName = s["GameName"].get<std::string>();
  apply("GuiType", Number, guiType);
  apply("AutomaticDownloadData", Flag, automaticDownloadData);
  apply("trackingFunction", Flag, trackingFunction);
  apply("LogMode", Flag, logMode);
  apply("DebugMode", Flag, debugMode);
}

}  // namespace game
