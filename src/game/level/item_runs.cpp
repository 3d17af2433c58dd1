#include "game/level/item_runs.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "game/level/vrel_atlas.h"

namespace game {
namespace {

constexpr int kLastRunCode = 25;
constexpr int kFirstColumnRunCode = 20;
// A jelly's mesh has (width + 1) * (height + 1) vertices.
constexpr long long kMaxJellyVertices = 32766;

int Code(ItemType type) { return static_cast<int>(type); }
bool IsRectangleCode(int code) { return code > 0 && code < kFirstColumnRunCode; }
bool IsColumnRunCode(int code) { return code >= kFirstColumnRunCode && code <= kLastRunCode; }

class RunCollector {
 public:
  explicit RunCollector(const VrelAtlas& grid) : grid_(grid) {}

  std::vector<CreationData> Collect(int first, int last) {
    for (int x = first; x <= last; ++x) {
      ScanColumn(x);
      FlushStale(x);
      for (const CreationData& run : column_) Merge(run, x);
    }
    for (auto& list : pending_) {
      for (const CreationData& run : list) out_.push_back(run);
      list.clear();
    }
    return std::move(out_);
  }

 private:
  void ScanColumn(int x) {
    column_.clear();
    const std::span<const ItemType> cells = grid_.Column(x);
    std::optional<CreationData> run;
    for (int y = 0; y < static_cast<int>(cells.size()); ++y) {
      const ItemType type = cells[static_cast<std::size_t>(y)];
      const int code = Code(type);
      if (type == ItemType::Null) {
        End(run);
      } else if (code > kLastRunCode) {
        End(run);
        out_.push_back({type, x, y, 1, 1});
      } else if (run && run->type == type) {
        ++run->height;
      } else {
        End(run);
        run = CreationData{type, x, y, 1, 1};
      }
    }
    End(run);
  }

  void End(std::optional<CreationData>& run) {
    if (!run) return;
    if (IsColumnRunCode(Code(run->type))) {
      out_.push_back(*run);
    } else {
      column_.push_back(*run);
    }
    run.reset();
  }

  // Runs that did not grow into the previous column are finished.
  void FlushStale(int x) {
    for (auto& list : pending_) {
      std::size_t kept = 0;
      for (const CreationData& run : list) {
        if (x > run.x + run.width) {
          out_.push_back(run);
        } else {
          list[kept++] = run;
        }
      }
      list.resize(kept);
    }
  }

  void Merge(const CreationData& run, int x) {
    auto& list = pending_[Code(run.type)];
    for (CreationData& open : list) {
      if (open.y != run.y || open.height != run.height || open.x + open.width != x) continue;
      if (run.type == ItemType::Jelly &&
          static_cast<long long>(open.width + 1) * (open.height + 1) > kMaxJellyVertices) {
        break;
      }
      ++open.width;
      return;
    }
    list.push_back(run);
  }

  const VrelAtlas& grid_;
  std::vector<CreationData> out_;
  std::vector<CreationData> column_;
  // One list per code that can form rectangles, in ascending code order.
  std::array<std::vector<CreationData>, kLastRunCode + 1> pending_;
};

}  // namespace

std::vector<CreationData> CollectItemRuns(const VrelAtlas& grid) {
  return RunCollector(grid).Collect(0, grid.Width() - 1);
}

std::vector<CreationData> CollectItemRuns(const VrelAtlas& grid, int first, int last) {
  first = std::max(first, 0);
  last = std::min(last, grid.Width() - 1);
  if (first > last) return {};
  std::vector<CreationData> runs = RunCollector(grid).Collect(first, last);
  // A window that stops short of the grid's end flushes its last
  // rectangles all at once; the whole grid's build would meet them later.
  if (last < grid.Width() - 1) {
    const int width = grid.Width();
    std::sort(runs.begin(), runs.end(), [width](const CreationData& a, const CreationData& b) {
      return BuildOrderKey(a, width) < BuildOrderKey(b, width);
    });
  }
  return runs;
}

bool RectanglesMayCross(const VrelAtlas& grid, int x) {
  if (x < 0 || x + 1 >= grid.Width()) return false;
  const std::span<const ItemType> left = grid.Column(x);
  const std::span<const ItemType> right = grid.Column(x + 1);
  const std::size_t height = left.size();
  std::size_t y = 0;
  while (y < height) {
    const ItemType type = left[y];
    std::size_t end = y + 1;
    while (end < height && left[end] == type) ++end;
    if (IsRectangleCode(Code(type)) && (y == 0 || right[y - 1] != type) && (end == height || right[end] != type) &&
        std::all_of(right.begin() + static_cast<std::ptrdiff_t>(y), right.begin() + static_cast<std::ptrdiff_t>(end),
                    [type](ItemType cell) { return cell == type; })) {
      return true;
    }
    y = end;
  }
  return false;
}

std::uint64_t BuildOrderKey(const CreationData& run, int gridWidth) {
  const auto u = [](int value) { return static_cast<std::uint64_t>(static_cast<std::uint16_t>(value)); };
  const int code = Code(run.type);
  if (IsRectangleCode(code)) {
    // A rectangle leaves the collector two columns after its last one, after
    // that column's single cells, or with the rest once the grid ends.
    const int flushed = std::min(run.x + run.width + 1, gridWidth);
    return u(flushed) << 41 | std::uint64_t{1} << 40 | u(code) << 32 | u(run.x) << 16 | u(run.y);
  }
  // In its own column: a vertical run as the first cell above it is read, a
  // single cell as it is read.
  if (IsColumnRunCode(code)) return u(run.x) << 41 | u(run.y + run.height) << 1;
  return u(run.x) << 41 | u(run.y) << 1 | 1;
}

}  // namespace game
