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
/// finishes is then tried for more platforms (the stars), keeping a press
/// change that still finishes with more of them.
class JumpSearch {
 public:
  struct Limits {
    /// Runs played in all before the search gives up.
    int maxRuns = 6000;
    /// Changes kept at one death before the search takes back a press.
    int triesPerDeath = 4;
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

  /// Starts from `start` (a stored winning record, say) or from no presses.
  Result Find(const game::JumpRecord& start);

 private:
  struct Tried {
    game::JumpRecord inputs;
    RunOutcome outcome;
    std::vector<StepSample> samples;
  };
  Tried Play(const game::JumpRecord& inputs);
  bool Solve(const Tried& from, int depth);
  std::vector<game::JumpRecord> Changes(const Tried& at) const;
  void MorePlatforms();
  void Note(const Tried& t);

  LevelRun& run_;
  Limits limits_;
  std::optional<Tried> won_;
  int bestPercent_ = 0;
  int runs_ = 0;
};

/// The record of `holds` (pairs of press and release steps, release -1 for
/// held to the end), in order; presses that overlap are dropped.
game::JumpRecord MakeRecord(const std::vector<game::JumpRecord::Hold>& holds);

}  // namespace tools
