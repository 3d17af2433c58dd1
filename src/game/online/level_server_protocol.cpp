/*
 * Converts the level server's records to JSON text and back. Every reader first goes through
 * Parse, which refuses broken or too deeply nested text, and then takes fields through Take, where
 * a missing key is fine but a wrong type is not. Uploads are strict, so one bad element refuses
 * the whole body, while the top list skips what it cannot read and counts it.
 */
#include "game/online/level_server_protocol.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "game/online/online_level_rules.h"

namespace game {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Records are at most three levels deep; anything deeper is not a record,
// and a deep one costs the parser memory on every level.
constexpr int kMaxDepth = 8;

// The flag is needed beside the callback's answer: returning false only drops a value, and the
// rest would come back looking like a complete document. With exceptions off, a syntax error comes
// back as a discarded value, so both cases end as nothing.
std::optional<json> Parse(std::string_view text) {
  bool tooDeep = false;
  json::parser_callback_t limit = [&tooDeep](int depth, json::parse_event_t, json&) {
    if (depth > kMaxDepth) tooDeep = true;
    return !tooDeep;
  };
  json value = json::parse(text.begin(), text.end(), limit, /*allow_exceptions=*/false);
  if (tooDeep || value.is_discarded()) return std::nullopt;
  return value;
}

// Compact, with text that is not UTF-8 written as U+FFFD instead of failing.
std::string Dump(const ordered_json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

// A field the object lacks keeps `out`; false for one of another type.
bool Take(const json& object, const char* key, std::string& out) {
  // A JSON null is present but not a string, so it counts as a wrong type and not as a missing
  // field.
  auto it = object.find(key);
  if (it == object.end()) return true;
  if (!it->is_string()) return false;
  out = it->get<std::string>();
  return true;
}

bool Take(const json& object, const char* key, std::int32_t& out) {
  auto it = object.find(key);
  if (it == object.end()) return true;
  // The parser stores non-negative integers as unsigned, and they must be checked as such:
  // 18446744073709551615 read as a signed 64-bit value would be -1 and pass the range test below.
  // 3000000000 is refused here because it is above 2147483647.
  if (it->is_number_unsigned()) {
    const auto v = it->get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return false;
    out = static_cast<std::int32_t>(v);
    return true;
  }
  // Numbers written with a fraction or exponent are refused, even 5.0. What goes on from here is a
  // negative integer.
  if (!it->is_number_integer()) return false;
  const auto v = it->get<std::int64_t>();
  if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) return false;
  out = static_cast<std::int32_t>(v);
  return true;
}

std::optional<MapDataStruct> MapDataFrom(const json& value) {
  if (!value.is_object()) return std::nullopt;
  MapDataStruct m;
  // The chain stops at the first field of a wrong type and the half-filled record is dropped. An
  // object with none of these keys still gives a record, with its values as created.
  if (!Take(value, "_id", m._id) || !Take(value, "name", m.name) || !Take(value, "by", m.by) ||
      !Take(value, "score", m.score) || !Take(value, "ttl", m.ttl) || !Take(value, "data", m.data)) {
    return std::nullopt;
  }
  return m;
}

std::optional<LevelData> LevelDataFrom(const json& value) {
  if (!value.is_object()) return std::nullopt;
  LevelData d;
  if (!Take(value, "_id", d._id) || !Take(value, "name", d.name) || !Take(value, "by", d.by) ||
      !Take(value, "data", d.data)) {
    return std::nullopt;
  }
  return d;
}

std::optional<LevelStatData> StatFrom(const json& value) {
  if (!value.is_object()) return std::nullopt;
  LevelStatData s;
  // The key is "ttf" here, while the level record has "ttl"; mixing them up would go unnoticed,
  // since a missing key is no error.
  if (!Take(value, "_id", s._id) || !Take(value, "score", s.score) || !Take(value, "ttf", s.ttf)) return std::nullopt;
  return s;
}

// Every element of the array under `key`, or nothing when one cannot be
// read; an absent array is empty.
template <class T, class From>
std::optional<std::vector<T>> AllOf(const json& object, const char* key, From from) {
  std::vector<T> out;
  auto it = object.find(key);
  if (it == object.end()) return out;
  if (!it->is_array()) return std::nullopt;
  for (const json& element : *it) {
    auto record = from(element);
    // One unreadable element gives up the whole list, so an upload is never taken in part.
    if (!record) return std::nullopt;
    out.push_back(std::move(*record));
  }
  return out;
}

// The readable records of a listed array, up to the rules' bound.
bool ReadList(const json& object, const char* key, std::vector<MapDataStruct>& out, std::size_t& skipped) {
  auto it = object.find(key);
  if (it == object.end()) return false;
  if (!it->is_array()) {
    // A value that is no array counts as one skipped record, which tells it apart from an absent
    // list: both return false, but only this one raises the count.
    ++skipped;
    return false;
  }
  for (const json& element : *it) {
    // Once `out` is full, further elements are not converted, only counted as skipped. Unreadable
    // elements take up no room: with a bound of 3 and five elements of which the first is bad, the
    // next three are kept and `skipped` grows by 2.
    auto record = out.size() < OnlineLevelRules::kMaxListRecords ? MapDataFrom(element) : std::nullopt;
    if (record)
      out.push_back(std::move(*record));
    else
      ++skipped;
  }
  return true;
}

// An upload body: its token and its list under `listKey`, every element
// readable.
template <class Body, class Record, class From>
std::optional<Body> ReadUpload(std::string_view text, const char* listKey, std::vector<Record> Body::*list, From from) {
  auto value = Parse(text);
  // The list key must be present, although AllOf would accept its absence as an empty list. An
  // empty array passes, and so does a body without "once".
  if (!value || !value->is_object() || !value->contains(listKey)) return std::nullopt;
  Body body;
  if (!Take(*value, "once", body.once)) return std::nullopt;
  auto records = AllOf<Record>(*value, listKey, from);
  if (!records) return std::nullopt;
  body.*list = std::move(*records);
  return body;
}

// The ordered type writes the keys as listed here; the plain json type would sort them by name.
ordered_json MapDataJson(const MapDataStruct& m) {
  return ordered_json{{"_id", m._id},     {"name", m.name}, {"by", m.by},
                      {"score", m.score}, {"ttl", m.ttl},   {"data", m.data}};
}

}  // namespace

// The added room is 65536 bytes. MaxUploadBytes returns the same sum, so all levels of one upload
// share the space of a single largest level.
std::size_t LevelServerProtocol::MaxLevelAnswerBytes() {
  // The data, and room for the other fields of the record.
  return OnlineLevelRules::MaxLevelDataChars() + (64u << 10);
}

std::size_t LevelServerProtocol::MaxUploadBytes() { return MaxLevelAnswerBytes(); }

std::string LevelServerProtocol::ToJson(const MapDataStruct& level) { return Dump(MapDataJson(level)); }

std::string LevelServerProtocol::ToJson(const LevelDescription& body) {
  // Made an array from the start, so a body without levels is written as [] and not as null.
  ordered_json levels = ordered_json::array();
  for (const LevelData& d : body.storemap) {
    levels.push_back(ordered_json{{"_id", d._id}, {"name", d.name}, {"by", d.by}, {"data", d.data}});
  }
  return Dump(ordered_json{{"once", body.once}, {"storemap", std::move(levels)}});
}

std::string LevelServerProtocol::ToJson(const LevelStats& body) {
  ordered_json stats = ordered_json::array();
  for (const LevelStatData& s : body.stats)
    stats.push_back(ordered_json{{"_id", s._id}, {"score", s.score}, {"ttf", s.ttf}});
  return Dump(ordered_json{{"once", body.once}, {"stats", std::move(stats)}});
}

std::string LevelServerProtocol::ToJson(const LevelMessage& answer) {
  return Dump(ordered_json{{"message", answer.message}, {"once", answer.once}, {"info", answer.info}});
}

std::string LevelServerProtocol::ToJson(const StatResponse& answer) {
  return Dump(ordered_json{{"message", answer.message}, {"once", answer.once}});
}

// Both lists are written even when empty, and the presence flags and the skipped count are not.
// Read back, such an answer therefore has both lists marked as present.
std::string LevelServerProtocol::ToJson(const TopListAnswer& answer) {
  ordered_json daily = ordered_json::array();
  for (const auto& m : answer.daily3) daily.push_back(MapDataJson(m));
  ordered_json top = ordered_json::array();
  for (const auto& m : answer.maptop) top.push_back(MapDataJson(m));
  return Dump(ordered_json{{"daily3", std::move(daily)}, {"maptop", std::move(top)}});
}

std::optional<MapDataStruct> LevelServerProtocol::ReadMapData(std::string_view text) {
  auto value = Parse(text);
  return value ? MapDataFrom(*value) : std::nullopt;
}

std::optional<LevelDescription> LevelServerProtocol::ReadLevelDescription(std::string_view text) {
  return ReadUpload(text, "storemap", &LevelDescription::storemap, LevelDataFrom);
}

std::optional<LevelStats> LevelServerProtocol::ReadLevelStats(std::string_view text) {
  return ReadUpload(text, "stats", &LevelStats::stats, StatFrom);
}

std::optional<LevelMessage> LevelServerProtocol::ReadLevelMessage(std::string_view text) {
  // An empty object is accepted and gives an answer with empty strings, so a caller has to look at
  // the fields to tell whether the server said anything.
  auto value = Parse(text);
  if (!value || !value->is_object()) return std::nullopt;
  LevelMessage answer;
  if (!Take(*value, "message", answer.message) || !Take(*value, "once", answer.once) ||
      !Take(*value, "info", answer.info)) {
    return std::nullopt;
  }
  return answer;
}

std::optional<StatResponse> LevelServerProtocol::ReadStatResponse(std::string_view text) {
  auto value = Parse(text);
  if (!value || !value->is_object()) return std::nullopt;
  StatResponse answer;
  if (!Take(*value, "message", answer.message) || !Take(*value, "once", answer.once)) return std::nullopt;
  return answer;
}

std::optional<TopListAnswer> LevelServerProtocol::ReadTopList(std::string_view text) {
  auto value = Parse(text);
  if (!value || !value->is_object()) return std::nullopt;
  TopListAnswer answer;
  // Missing lists do not make the answer fail, and both calls add to the same count. If "daily3"
  // holds three records, one with a number as its name, and "maptop" is absent, the answer has two
  // daily levels, hasDaily3 true, hasMaptop false and `skipped` 1.
  answer.hasDaily3 = ReadList(*value, "daily3", answer.daily3, answer.skipped);
  answer.hasMaptop = ReadList(*value, "maptop", answer.maptop, answer.skipped);
  return answer;
}

}  // namespace game
