/*
 * Reads, writes and trims the text list of ratings that wait for upload. Parse is the base of the
 * other operations: Append and WithoutSent turn the text into records, change them and write them
 * back with Format, which is why unreadable pieces vanish on any successful change. The limit is
 * applied by dropping from the front, where the oldest ratings stand.
 */
#include "game/online/rated_levels.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "game/online/online_level_rules.h"

namespace game {
namespace {

// The whole field must be a number: "12x" is refused because reading stops at the "x", and a value
// too large for 32 bits is refused as well. The output may already be changed when this returns
// false.
bool ReadInt(std::string_view field, std::int32_t& out) {
  auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), out);
  return error == std::errc() && end == field.data() + field.size() && !field.empty();
}

std::optional<LevelStatData> ReadRecord(std::string_view piece) {
  const auto first = piece.find(',');
  if (first == std::string_view::npos) return std::nullopt;
  const auto second = piece.find(',', first + 1);
  // Exactly two commas are accepted; a third makes the piece unreadable.
  if (second == std::string_view::npos || piece.find(',', second + 1) != std::string_view::npos) return std::nullopt;
  LevelStatData r;
  r._id = std::string(piece.substr(0, first));
  if (!ReadInt(piece.substr(first + 1, second - first - 1), r.score) || !ReadInt(piece.substr(second + 1), r.ttf)) {
    return std::nullopt;
  }
  if (!OnlineLevelRules::IsLevelCode(r._id) || !OnlineLevelRules::IsRating(r.score, r.ttf)) return std::nullopt;
  return r;
}

}  // namespace

RatedLevels::Parsed RatedLevels::Parse(std::string_view text) {
  Parsed parsed;
  while (!text.empty()) {
    const auto end = text.find('*');
    const std::string_view piece = text.substr(0, end);
    // A last piece without its "*" is still read, and the emptied text then ends the loop.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // The empty piece after the last "*" is the record's end, not a fault.
    if (piece.empty()) continue;
    if (auto record = ReadRecord(piece))
      parsed.records.push_back(std::move(*record));
    else
      ++parsed.skipped;
  }
  if (parsed.records.size() > kMaxRecords) {
    // With 205 readable records, the first 5 are erased and added to the skipped count.
    const auto excess = parsed.records.size() - kMaxRecords;
    parsed.records.erase(parsed.records.begin(), parsed.records.begin() + static_cast<std::ptrdiff_t>(excess));
    parsed.skipped += excess;
  }
  return parsed;
}

// A record with id X, score 3 and ttf 10 becomes "X,3,10*"; no records give an empty text.
std::string RatedLevels::Format(std::span<const LevelStatData> records) {
  std::string text;
  for (const LevelStatData& r : records) {
    text += r._id + "," + std::to_string(r.score) + "," + std::to_string(r.ttf) + "*";
  }
  return text;
}

bool RatedLevels::Append(std::string& text, std::string_view levelId, std::int32_t score, std::int32_t ttf) {
  if (!OnlineLevelRules::IsLevelCode(levelId) || !OnlineLevelRules::IsRating(score, ttf)) return false;
  Parsed parsed = Parse(text);
  parsed.records.push_back({std::string(levelId), score, ttf});
  // Parse returns at most 200 records, so one more makes 201 at most, and taking the last 200
  // drops the oldest.
  const std::size_t keep = std::min(parsed.records.size(), kMaxRecords);
  text = Format(std::span(parsed.records).last(keep));
  return true;
}

std::string RatedLevels::WithoutSent(std::string_view text, std::span<const LevelStatData> sent) {
  std::vector<LevelStatData> left = Parse(text).records;
  for (const LevelStatData& s : sent) {
    // Only the first equal record goes: with X, X, Y stored and one X sent, X and Y stay. A sent
    // rating that is no longer stored is passed over.
    if (auto it = std::find(left.begin(), left.end(), s); it != left.end()) left.erase(it);
  }
  return Format(left);
}

}  // namespace game
