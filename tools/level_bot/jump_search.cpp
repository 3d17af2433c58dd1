#include "level_bot/jump_search.h"

#include <algorithm>
#include <set>
#include <utility>

#include "game/level/level_manager.h"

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
// Aiming at a missed platform: from how many cells before it presses are
// tried, how they are moved and held, and how many runs that touched more
// but died are carried on.
constexpr float kCell = game::LevelManager::GRID_SIZE;
constexpr int kCellSteps = 15;
constexpr float kAimCells = 7;
constexpr int kAimShifts[] = {-1, 1, -2, 2, -3, 3, -5, 5, -8, 8, -12, 12};
constexpr int kAimLengths[] = {1, 4, 8, 12, 16, 24, 40};
constexpr std::size_t kRepairs = 6;

std::vector<Hold> HoldsBefore(const game::JumpRecord& record, int step) {
  std::vector<Hold> holds;
  for (const Hold& h : record.presses()) {
    if (h.down < step) holds.push_back(h);
  }
  return holds;
}

// The platforms a run had touched when it first came to `x`; -1 if it never did.
int TouchedBy(const std::vector<StepSample>& samples, float x) {
  for (const StepSample& s : samples) {
    if (s.x >= x) return s.platforms;
  }
  return -1;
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
std::vector<game::JumpRecord> JumpSearch::Changes(const Tried& at, bool keepLater) const {
  const int death = at.outcome.steps;
  std::vector<Hold> holds = HoldsBefore(at.inputs, death);
  std::vector<Hold> later;
  if (keepLater) {
    const std::vector<Hold>& all = at.inputs.presses();
    later.assign(all.begin() + static_cast<std::ptrdiff_t>(holds.size()), all.end());
  }
  const int lastUp = holds.empty() ? 0 : (holds.back().up < 0 ? death : holds.back().up);
  std::vector<game::JumpRecord> out;
  std::set<std::string> seen;
  auto add = [&](std::vector<Hold> h) {
    h.insert(h.end(), later.begin(), later.end());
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

bool JumpSearch::Solve(const Tried& from, int depth, bool keepLater) {
  if (from.outcome.won) return true;
  if (depth > kDeepest) return false;
  int kept = 0;
  for (const game::JumpRecord& change : Changes(from, keepLater)) {
    if (Spent()) return false;
    Tried t = Play(change);
    if (!t.outcome.won && t.outcome.steps < from.outcome.steps + kProgress) continue;
    if (Solve(t, depth + 1, keepLater)) return true;
    if (++kept >= limits_.triesPerDeath) break;
  }
  return false;
}

std::optional<float> JumpSearch::FirstMissed(const std::vector<float>& given) const {
  if (!won_) return std::nullopt;
  for (float x : won_->outcome.missed) {
    if (std::find(given.begin(), given.end(), x) == given.end()) return x;
  }
  return std::nullopt;
}

bool JumpSearch::AimAt(float platformX) {
  const Tried best = *won_;
  const int before = TouchedBy(best.samples, platformX + 2 * kCell);
  // The steps in which the blob comes up to the platform.
  int from = -1, to = -1;
  for (std::size_t s = 0; s < best.samples.size(); ++s) {
    const float x = best.samples[s].x;
    if (x >= platformX - kAimCells * kCell && from < 0) from = static_cast<int>(s);
    if (x <= platformX + kCell) to = static_cast<int>(s);
  }
  if (from < 0 || to < from) return false;
  const std::vector<Hold> holds = best.inputs.presses();
  std::vector<game::JumpRecord> changes;
  std::set<std::string> seen{best.inputs.ToText()};
  auto add = [&](const std::vector<Hold>& h) {
    game::JumpRecord r = MakeRecord(h);
    if (seen.insert(r.ToText()).second) changes.push_back(std::move(r));
  };
  for (std::size_t i = 0; i < holds.size(); ++i) {
    if (holds[i].down < from - kCellSteps || holds[i].down > to) continue;
    std::vector<Hold> dropped = holds;
    dropped.erase(dropped.begin() + static_cast<std::ptrdiff_t>(i));
    add(dropped);
    for (int shift : kAimShifts) {
      std::vector<Hold> h = holds;
      h[i].down += shift;
      if (h[i].up >= 0) h[i].up += shift;
      add(h);
    }
    for (int length : kAimLengths) {
      std::vector<Hold> h = holds;
      h[i].up = h[i].down + length;
      add(h);
    }
  }
  for (int length : kAimLengths) {
    for (int s = from; s <= to; s += 2) {
      std::vector<Hold> h = holds;
      h.push_back({s, s + length});
      add(h);
    }
  }
  std::vector<Tried> closer;
  for (const game::JumpRecord& change : changes) {
    if (Spent()) break;
    Tried t = Play(change);
    if (t.outcome.won) {
      if (won_->outcome.platforms > best.outcome.platforms) return true;
      continue;
    }
    if (TouchedBy(t.samples, platformX + 2 * kCell) > before && closer.size() < kRepairs) {
      closer.push_back(std::move(t));
    }
  }
  // Touched more but died after: carry the likeliest, the farthest first.
  std::sort(closer.begin(), closer.end(),
            [](const Tried& a, const Tried& b) { return a.outcome.steps > b.outcome.steps; });
  for (const Tried& t : closer) {
    if (Spent()) break;
    const int cap = runCap_;
    runCap_ = std::min(cap, runs_ + limits_.repairRuns);
    Solve(t, 0, true);
    runCap_ = cap;
    if (won_->outcome.platforms > best.outcome.platforms) return true;
  }
  return false;
}

// Finished: aim at the platforms the best run missed, from left to right,
// then drop the presses it can do without.
void JumpSearch::MorePlatforms() {
  if (!won_) return;
  std::vector<float> given;
  while (!Spent() && won_->outcome.platforms < won_->outcome.platformCount) {
    const std::optional<float> missed = FirstMissed(given);
    if (!missed) break;
    if (!AimAt(*missed)) given.push_back(*missed);
  }
  for (std::size_t i = won_->inputs.presses().size(); i-- > 0;) {
    std::vector<Hold> h = won_->inputs.presses();
    if (i >= h.size()) continue;
    h.erase(h.begin() + static_cast<std::ptrdiff_t>(i));
    Play(MakeRecord(h));
  }
}

JumpSearch::Result JumpSearch::Find(const game::JumpRecord& start) {
  runCap_ = limits_.maxRuns;
  Tried first = Play(start);
  // Inputs made for an older form of the level may lead nowhere: then from nothing.
  if (!first.outcome.won && !Solve(first, 0, false) && !start.presses().empty() && !Spent()) {
    Solve(Play(game::JumpRecord()), 0, false);
  }
  runCap_ = runs_ + limits_.starRuns;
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
