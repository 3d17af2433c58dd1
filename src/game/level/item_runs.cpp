#include "game/level/item_runs.h"

#include <array>
#include <cstdint>
#include <optional>

#include "game/level/vrel_atlas.h"

namespace game {
namespace {

constexpr int kLastRunCode = 25;
constexpr int kLastColumnRunCode = 39;
// A jelly's mesh has (width + 1) * (height + 1) vertices.
constexpr long long kMaxJellyVertices = 32766;

int Code(ItemType type) { return static_cast<int>(type); }

class RunCollector {
 public:
  explicit RunCollector(const VrelAtlas& grid) : grid_(grid) {}

  std::vector<CreationData> Collect() {
    for (int x = 0; x < grid_.Width(); ++x) {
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
    std::optional<CreationData> run;
    for (int y = 0; y < grid_.Height(); ++y) {
      const ItemType type = grid_.Item(x, y);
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
    const int code = Code(run->type);
    if (code >= 20 && code <= kLastColumnRunCode) {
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

std::vector<CreationData> CollectItemRuns(const VrelAtlas& grid) { return RunCollector(grid).Collect(); }

}  // namespace game
