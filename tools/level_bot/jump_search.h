#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/run/jump_record.h"
#include "level_bot/level_run.h"

namespace tools {

/// Looks for jump timings that finish a level. A run is played; where the
/// blob dies, the search tries a new press on the steps before the death
/// (taps first, then longer holds), or moves or stretches the last press,
/// and keeps the first change that carries the blob clearly farther. From
/// there it goes on the same way; when nothing carries it past a death, it
/// takes back the last press and tries again a little earlier. A run that
/// finishes is then played for the stars: the first platform it passes
/// without touching is aimed at with presses added, moved, stretched or
/// dropped just before it; a change that touches more and still finishes is
/// kept, and one that touches more but dies later is searched on from its
/// death as above. Of the finished runs the best is the one with the most
/// platforms, then the fewest presses.
class JumpSearch {
 public:
  struct Limits {
    /// Runs played to find a first finish before the search gives up.
    int maxRuns = 6000;
    /// Changes kept at one death before the search takes back a press.
    int triesPerDeath = 4;
    /// Runs played for more platforms once a run finishes.
    int starRuns = 3000;
    /// Runs spent carrying a run that touched more past its new death.
    int repairRuns = 300;
  };
  struct Result {
    game::JumpRecord inputs;
    RunOutcome outcome;
    /// The best run found, finished or not.
    int bestPercent = 0;
    int runs = 0;
  };

  JumpSearch(LevelRun& run, Limits limits) : run_(run), limits_(limits) {}
  explicit JumpSearch(LevelRun& run) : JumpSearch(run, Limits{}) {}

  /// Starts from `start` (a stored winning record, say) or from no presses,
  /// and from no presses again when nothing finishes from `start`.
  Result Find(const game::JumpRecord& start);

 private:
  struct Tried {
    game::JumpRecord inputs;
    RunOutcome outcome;
    std::vector<StepSample> samples;
  };
  Tried Play(const game::JumpRecord& inputs);
  /// `keepLater` keeps the presses after the death, for a run that was
  /// finished before a change further back.
  bool Solve(const Tried& from, int depth, bool keepLater);
  std::vector<game::JumpRecord> Changes(const Tried& at, bool keepLater) const;
  void MorePlatforms();
  /// Tries the changes aimed at the platform at `platformX`; true when the
  /// best finished run touches more than before.
  bool AimAt(float platformX);
  /// The leftmost platform the best run passes untouched, skipping those in
  /// `given`; nothing when it misses none.
  std::optional<float> FirstMissed(const std::vector<float>& given) const;
  bool Spent() const { return runs_ >= runCap_; }
  void Note(const Tried& t);

  LevelRun& run_;
  Limits limits_;
  int runCap_ = 0;
  std::optional<Tried> won_;
  int bestPercent_ = 0;
  int runs_ = 0;
};

/// The record of `holds` (pairs of press and release steps, release -1 for
/// held to the end), in order; presses that overlap are dropped.
game::JumpRecord MakeRecord(const std::vector<game::JumpRecord::Hold>& holds);

}  // namespace tools
