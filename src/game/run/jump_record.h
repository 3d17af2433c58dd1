#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

/// The inputs of one run as the fixed steps at which the jump was pressed
/// and released, counted from the blob's first step. Its text is short and
/// reads back exactly: "12-13 40-95 120-" (a press held to the end has no
/// release).
class JumpRecord {
 public:
  struct Hold {
    int down = 0;
    /// The first step at which it was up again; -1 while held.
    int up = -1;
  };

  /// Notes a press at `step`; ignored while one is held or before the last.
  void Press(int step);
  /// Notes the release at `step` of the held press (at least one step after it).
  void Release(int step);
  /// Whether the record holds the control down at `step`.
  bool IsHeldAt(int step) const;
  const std::vector<Hold>& presses() const { return presses_; }

  std::string ToText() const;
  /// Nothing for text that is not a record: steps out of order, overlapping
  /// presses, negative steps or anything else than the pairs.
  static std::optional<JumpRecord> Parse(std::string_view text);

 private:
  std::vector<Hold> presses_;
};

}  // namespace game
