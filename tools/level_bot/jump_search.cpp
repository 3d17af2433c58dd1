#include "level_bot/jump_search.h"

#include <algorithm>
#include <set>
#include <utility>

namespace tools {
namespace {

using Hold = game::JumpRecord::Hold;

// How far back from a death a new press is tried, in steps (a cell takes
// about 15), and how many more steps a change must carry the blob to count.
constexpr int kWindow = 48;
constexpr int kProgress = 8;
// How long a press is held: a tap, half a hold, a full hold, and a hold
// that also jumps again at the next landing.
constexpr int kHoldLengths[] = {1, 8, 16, 40};
// How far the last press is moved, in steps.
constexpr int kShifts[] = {-2, 2, -4, 4, -7, 7, -11, -15};
constexpr int kDeepest = 400;

std::vector<Hold> HoldsBefore(const game::JumpRecord& record, int step) {
  std::vector<Hold> holds;
  for (const Hold& h : record.presses()) {
    if (h.down < step) holds.push_back(h);
  }
  return holds;
}

}  // namespace

game::JumpRecord MakeRecord(const std::vector<Hold>& holds) {
  std::vector<Hold> sorted = holds;
  std::sort(sorted.begin(), sorted.end(), [](const Hold& a, const Hold& b) { return a.down < b.down; });
  game::JumpRecord record;
  int free = 0;
  for (const Hold& h : sorted) {
    if (h.down < free || h.down < 0) continue;
    record.Press(h.down);
    if (h.up < 0) break;  // held to the end
    const int up = std::max(h.up, h.down + 1);
    record.Release(up);
    free = up;
  }
  return record;
}

JumpSearch::Tried JumpSearch::Play(const game::JumpRecord& inputs) {
  Tried t;
  t.inputs = inputs;
  LevelRun::Options options;
  options.onStep = [&t](int step, const StepSample& sample) {
    if (step >= static_cast<int>(t.samples.size())) t.samples.resize(static_cast<std::size_t>(step) + 1);
    t.samples[static_cast<std::size_t>(step)] = sample;
  };
  t.outcome = run_.Play(inputs, options);
  ++runs_;
  Note(t);
  return t;
}

void JumpSearch::Note(const Tried& t) {
  bestPercent_ = std::max(bestPercent_, t.outcome.percent);
  if (!t.outcome.won) return;
  const bool better = !won_ || t.outcome.platforms > won_->outcome.platforms ||
                      (t.outcome.platforms == won_->outcome.platforms && t.outcome.presses < won_->outcome.presses);
  if (better) won_ = t;
}

// The changes worth a run at the death of `at`, the likeliest first.
std::vector<game::JumpRecord> JumpSearch::Changes(const Tried& at) const {
  const int death = at.outcome.steps;
  std::vector<Hold> holds = HoldsBefore(at.inputs, death);
  const int lastUp = holds.empty() ? 0 : (holds.back().up < 0 ? death : holds.back().up);
  std::vector<game::JumpRecord> out;
  std::set<std::string> seen;
  auto add = [&](std::vector<Hold> h) {
    game::JumpRecord r = MakeRecord(h);
    if (seen.insert(r.ToText()).second) out.push_back(std::move(r));
  };
  // A new press where a press acts (on the ground or with a jetpack), the
  // nearest to the death first.
  std::vector<int> starts;
  for (int s = death - 2; s > std::max(lastUp, death - kWindow); --s) {
    const bool acts = s < static_cast<int>(at.samples.size()) && at.samples[static_cast<std::size_t>(s)].grounded;
    if (acts && (starts.empty() || starts.back() - s >= 2)) starts.push_back(s);
  }
  // A press held from the air jumps at the landing: a few of those last.
  for (int s = death - 3; s > std::max(lastUp, death - kWindow); s -= 3) {
    if (std::find(starts.begin(), starts.end(), s) == starts.end()) starts.push_back(s);
  }
  for (int length : kHoldLengths) {
    for (int s : starts) {
      std::vector<Hold> h = holds;
      h.push_back({s, s + length});
      add(h);
    }
  }
  if (!holds.empty()) {
    const Hold last = holds.back();
    const int lastLength = last.up < 0 ? kHoldLengths[3] : last.up - last.down;
    for (int length : kHoldLengths) {
      for (int shift : kShifts) {
        std::vector<Hold> h = holds;
        h.back() = {last.down + shift, last.down + shift + length};
        add(h);
      }
      std::vector<Hold> h = holds;
      h.back().up = last.down + std::max(length, lastLength + length);
      add(h);
    }
  }
  return out;
}

bool JumpSearch::Solve(const Tried& from, int depth) {
  if (from.outcome.won) return true;
  if (depth > kDeepest) return false;
  int kept = 0;
  for (const game::JumpRecord& change : Changes(from)) {
    if (runs_ >= limits_.maxRuns) return false;
    Tried t = Play(change);
    if (!t.outcome.won && t.outcome.steps < from.outcome.steps + kProgress) continue;
    if (Solve(t, depth + 1)) return true;
    if (++kept >= limits_.triesPerDeath) break;
  }
  return false;
}

// Finished: a press moved or dropped may land the blob on platforms it
// jumped over.
void JumpSearch::MorePlatforms() {
  for (bool improved = true; improved && won_ && won_->outcome.stars < 3 && runs_ < limits_.maxRuns;) {
    improved = false;
    const Tried best = *won_;
    const std::vector<Hold> holds = best.inputs.presses();
    for (std::size_t i = 0; i < holds.size() && runs_ < limits_.maxRuns && !improved; ++i) {
      for (int shift : kShifts) {
        std::vector<Hold> h = holds;
        h[i].down += shift;
        if (h[i].up >= 0) h[i].up += shift;
        Tried t = Play(MakeRecord(h));
        if (t.outcome.won && t.outcome.platforms > best.outcome.platforms) {
          improved = true;
          break;
        }
      }
    }
  }
}

JumpSearch::Result JumpSearch::Find(const game::JumpRecord& start) {
  Tried first = Play(start);
  if (!first.outcome.won) Solve(first, 0);
  MorePlatforms();
  Result result;
  result.bestPercent = bestPercent_;
  result.runs = runs_;
  if (won_) {
    result.inputs = won_->inputs;
    result.outcome = won_->outcome;
  }
  return result;
}

}  // namespace tools
