/*
 * Decides whether a level record, a rating or a server token may be accepted. The small field
 * checks feed FieldsFault, from which both the listed-record check and the file check start. A
 * full record goes through CheckSharedLevel: fields and text length, then Base64 decoding, then
 * CheckSharedLevelFile, which reads the level and compares its hash with the claimed code. Nothing
 * is kept between calls; a refusal shows in the return value, with the reason in `why` where the
 * caller passes one.
 */
#include "game/online/online_level_rules.h"

#include <algorithm>

#include "engine/codec/base64.h"
#include "game/level/level_byte_converter.h"
#include "game/level/level_file.h"
#include "game/level/level_manager.h"

namespace game {
namespace {

bool IsDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 letters, would be
// negative there and count as below 0x20.
bool HasControlCharacter(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return b < 0x20 || b == 0x7F;
  });
}

// Why the record's fields cannot make a shared level, or null.
const char* FieldsFault(std::string_view code, std::string_view name, std::string_view author) {
  if (!OnlineLevelRules::IsLevelCode(code)) return "the id is not a level code";
  if (!OnlineLevelRules::IsLevelName(name)) return "the name cannot name a level file";
  if (!OnlineLevelRules::IsAuthorName(author)) return "the author's name is too long or holds control characters";
  return nullptr;
}

}  // namespace

// The length test runs first, so both substr calls find their 20 characters. The largest half is
// 2^64 - 1: 18446744073709551615 passes, 18446744073709551616 does not, and smaller numbers need
// their leading zeros.
bool OnlineLevelRules::IsLevelCode(std::string_view text) {
  if (text.size() != kCodeDigits || !IsDigits(text)) return false;
  // Digit strings of one length compare as their numbers do.
  constexpr std::string_view kLargestHalf = "18446744073709551615";
  return text.substr(0, 20) <= kLargestHalf && text.substr(20) <= kLargestHalf;
}

bool OnlineLevelRules::IsLevelName(std::string_view name) {
  // The downloaded level's file name, with its code, must pass the rule too.
  return !name.empty() && name.find(';') == std::string_view::npos &&
         LevelManager::IsValidLevelName(std::string(name) + ";" + std::string(kCodeDigits, '0'));
}

bool OnlineLevelRules::IsAuthorName(std::string_view author) {
  return author.size() <= kMaxAuthorBytes && !HasControlCharacter(author);
}

bool OnlineLevelRules::IsRating(std::int32_t score, std::int32_t ttf) {
  return score >= kMinScore && score <= kMaxScore && ttf >= 0 && ttf <= kMaxTtf;
}

// A space is refused too, and bytes from 0x80 up fail whether char is signed or not.
bool OnlineLevelRules::IsOnceToken(std::string_view once) {
  return !once.empty() && once.size() <= kMaxOnceBytes &&
         std::all_of(once.begin(), once.end(), [](char c) { return c > 0x20 && c < 0x7F; });
}

// The name is hashed along with the bytes, so the code has to be taken anew when a file is
// renamed.
std::optional<std::string> OnlineLevelRules::LevelCode(std::string_view name, std::span<const std::uint8_t> levelFile) {
  const std::string metadata = std::string(name) + ";";
  auto encoded = LevelByteConverter::Encode(metadata, levelFile);
  if (!encoded) return std::nullopt;
  return encoded->hashLongPair.ToString();
}

std::size_t OnlineLevelRules::MaxLevelFileBytes() { return LevelFile::MaxStoredSize(LevelLimits{}); }

// Base64 writes 4 characters for each started group of 3 bytes: 10 bytes give (10 + 2) / 3 = 4
// groups, so 16 characters.
std::size_t OnlineLevelRules::MaxLevelDataChars() { return (MaxLevelFileBytes() + 2) / 3 * 4; }

bool OnlineLevelRules::CheckListedLevel(std::string_view code, std::string_view name, std::string_view author,
                                        std::size_t dataChars, std::string& why) {
  // The comma sets `why` first and then returns false; on success `why` keeps what it held.
  if (const char* fault = FieldsFault(code, name, author)) return why = fault, false;
  if (dataChars > MaxLevelDataChars()) return why = "the level data is larger than any level", false;
  return true;
}

std::optional<std::vector<std::uint8_t>> OnlineLevelRules::CheckSharedLevel(std::string_view code,
                                                                            std::string_view name,
                                                                            std::string_view author,
                                                                            std::string_view base64Data,
                                                                            std::string& why) {
  // The cheap checks first: nothing is decoded for a record that fails them.
  if (!CheckListedLevel(code, name, author, base64Data.size(), why)) return std::nullopt;
  auto bytes = engine::Base64::Decode(base64Data);
  if (!bytes) return why = "the level data is not Base64", std::nullopt;
  // This tests the size again on the decoded bytes, because the text limit rounds up to whole
  // groups: with a limit of 10 bytes, 16 characters could still carry 12.
  if (!CheckSharedLevelFile(code, name, author, *bytes, why)) return std::nullopt;
  return bytes;
}

bool OnlineLevelRules::CheckSharedLevelFile(std::string_view code, std::string_view name, std::string_view author,
                                            std::span<const std::uint8_t> levelFile, std::string& why) {
  if (const char* fault = FieldsFault(code, name, author)) return why = fault, false;
  if (levelFile.size() > MaxLevelFileBytes()) return why = "the level file is larger than any level", false;
  if (!LevelFile::Read(levelFile, LevelLimits{}, "online level")) return why = "the level file does not read", false;
  // An empty result from LevelCode is unequal to any code, so bytes that cannot be hashed are
  // refused here as well.
  if (LevelCode(name, levelFile) != code) return why = "the id is not the code of the level's bytes", false;
  return true;
}

std::string OnlineLevelRules::ForLog(std::string_view text, std::size_t maxBytes) {
  std::string out(text.substr(0, maxBytes));
  for (char& c : out) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F) c = '?';
  }
  if (text.size() > maxBytes) out += "...";
  return out;
}

}  // namespace game
