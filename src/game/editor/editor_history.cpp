/*
 * Holds snapshots in two deques, newest at the back, where Push appends and Take pops; trimming
 * drops from the front.
 */
#include "game/editor/editor_history.h"

#include <utility>

namespace game {

void EditorHistory::Backup(VrelAtlas before) {
  Push(Buffer::UNDO, std::move(before));
  // Redoing one of these grids would overwrite the new change.
  redos_.clear();
}

void EditorHistory::Push(Buffer buffer, VrelAtlas snapshot) {
  std::deque<VrelAtlas>& list = List(buffer);
  list.push_back(std::move(snapshot));
  while (static_cast<int>(list.size()) > limit_) list.pop_front();
}

std::optional<VrelAtlas> EditorHistory::Take(Buffer buffer) {
  std::deque<VrelAtlas>& list = List(buffer);
  if (list.empty()) return std::nullopt;
  VrelAtlas newest = std::move(list.back());
  list.pop_back();
  return newest;
}

void EditorHistory::Clear() {
  undos_.clear();
  redos_.clear();
}

}  // namespace game
