#pragma once

#include <deque>
#include <optional>

#include "game/level/vrel_atlas.h"

namespace game {

/// The editor's undo and redo lists: whole-grid snapshots (size, cells and
/// links, deep copies), at most `limit` in each, the oldest dropped first.
class EditorHistory {
 public:
  enum class Buffer { UNDO = 0, REDO = 1 };
  static constexpr int kDefaultLimit = 16;

  explicit EditorHistory(int limit = kDefaultLimit) : limit_(limit < 1 ? 1 : limit) {}

  /// A new change: the grid as it was goes onto the undo list and the redo
  /// list empties.
  void Backup(VrelAtlas before);
  /// Onto one list, the other left alone (the grid an undo or redo replaces).
  void Push(Buffer buffer, VrelAtlas snapshot);
  /// The newest snapshot of the list, taken out; nothing when it is empty.
  std::optional<VrelAtlas> Take(Buffer buffer);
  void Clear();
  int Count(Buffer buffer) const { return static_cast<int>(List(buffer).size()); }
  bool IsEmpty(Buffer buffer) const { return List(buffer).empty(); }
  int limit() const { return limit_; }

  static Buffer Other(Buffer buffer) { return buffer == Buffer::UNDO ? Buffer::REDO : Buffer::UNDO; }

 private:
  std::deque<VrelAtlas>& List(Buffer buffer) { return buffer == Buffer::UNDO ? undos_ : redos_; }
  const std::deque<VrelAtlas>& List(Buffer buffer) const { return buffer == Buffer::UNDO ? undos_ : redos_; }

  int limit_;
  std::deque<VrelAtlas> undos_;
  std::deque<VrelAtlas> redos_;
};

}  // namespace game
