#pragma once

namespace game {

/// The editor's tools; the values are those its switches and saved layouts use.
enum class LevelCanvasState { Paint = 0, Fill = 1, Move = 2, Select = 3, Erase = 4, AdjustEnd = 5 };

}  // namespace game
