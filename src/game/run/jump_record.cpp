/*
 * Keeps a run's jump inputs as half-open holds in time order, and turns them into text and back.
 * Press opens a hold and Release closes the last one, so no hold but the last can be open. Parse
 * checks the same order before it stores a pair, so a parsed record keeps the rules of a live one.
 */
#include "game/run/jump_record.h"

#include <charconv>

namespace game {
namespace {

// Needs the whole text to be one number: empty text, trailing characters, overflow and values
// below zero give nothing.
std::optional<int> ReadStep(std::string_view text) {
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

}  // namespace

void JumpRecord::Press(int step) {
  // A press on the very step of the last release counts: after 12-13, step 13 opens a new hold
  // while step 12 is dropped.
  if (!presses_.empty() && (presses_.back().up < 0 || step < presses_.back().up)) return;
  presses_.push_back({step, -1});
}

void JumpRecord::Release(int step) {
  if (presses_.empty() || presses_.back().up >= 0) return;
  Hold& held = presses_.back();
  // Pressed and released at 12 becomes 12-13, so no hold is empty.
  held.up = step > held.down ? step : held.down + 1;
}

bool JumpRecord::IsHeldAt(int step) const {
  for (const Hold& p : presses_) {
    if (step >= p.down && (p.up < 0 || step < p.up)) return true;
  }
  return false;
}

std::string JumpRecord::ToText() const {
  std::string text;
  for (const Hold& p : presses_) {
    if (!text.empty()) text += ' ';
    text += std::to_string(p.down) + '-';
    if (p.up >= 0) text += std::to_string(p.up);
  }
  return text;
}

std::optional<JumpRecord> JumpRecord::Parse(std::string_view text) {
  JumpRecord record;
  std::size_t at = 0;
  while (at < text.size()) {
    if (text[at] == ' ' || text[at] == '\n' || text[at] == '\t' || text[at] == '\r') {
      ++at;
      continue;
    }
    std::size_t end = text.find_first_of(" \n\t\r", at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view pair = text.substr(at, end - at);
    at = end;
    const std::size_t dash = pair.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    const std::optional<int> down = ReadStep(pair.substr(0, dash));
    const std::string_view upText = pair.substr(dash + 1);
    // An empty right side, as in "120-", becomes -1; the check on the last hold then refuses a
    // further pair.
    const std::optional<int> up = upText.empty() ? std::optional<int>(-1) : ReadStep(upText);
    if (!down || !up || (*up >= 0 && *up <= *down)) return std::nullopt;
    const auto& last = record.presses_;
    if (!last.empty() && (last.back().up < 0 || *down < last.back().up)) return std::nullopt;
    record.presses_.push_back({*down, *up});
  }
  return record;
}

}  // namespace game
