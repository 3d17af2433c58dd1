// Plays the game's levels without drawing and proves each one finishable:
//   level_bot [--assets DIR] [--check] [--fresh] [--runs N] [--star-runs N] [--no-stars]
//             [--table FILE] [NAME ...]
// For every level the configuration lists (or only those named), the stored
// winning inputs beside the level file are replayed; a level they no longer
// finish, or finish short of three stars, is searched again from them (from
// nothing with --fresh, for every level; --no-stars leaves finished levels
// as they are), and the best inputs are written back with their stars.
// --check only replays and fails when a level is not finished or earns
// fewer stars than noted. --runs and --star-runs bound the runs spent on a
// finish and then on the stars. The table of presses, stars and the nearest
// death goes to standard output, or to FILE as Markdown.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/level/level_manager.h"
#include "level_bot/built_in_levels.h"
#include "level_bot/jump_search.h"
#include "level_bot/level_run.h"

namespace {

struct Row {
  tools::LevelRun::Level level;
  tools::RunOutcome outcome;
  int bestPercent = 0;
  int runs = 0;
  bool searched = false;
};

std::string Cells(float units) {
  if (!std::isfinite(units)) return "none";
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", units / game::LevelManager::GRID_SIZE);
  return text;
}

std::string Table(const std::vector<Row>& rows) {
  std::ostringstream out;
  out << "| world | level | name | presses | stars | nearest death (cells) | steps |\n";
  out << "|---|---|---|---|---|---|---|\n";
  for (const Row& r : rows) {
    out << "| " << r.level.world + 1 << " | " << r.level.number << " | " << r.level.name << " | ";
    if (r.outcome.won) {
      out << r.outcome.presses << " | " << r.outcome.stars << " (" << r.outcome.platforms << "/"
          << r.outcome.platformCount << ") | " << Cells(r.outcome.nearestDeath) << " | " << r.outcome.steps;
    } else {
      out << "not finished, best " << r.bestPercent << "% | | |";
    }
    out << " |\n";
  }
  return out.str();
}

// The columns of the platforms a finished run left untouched, for whoever
// moves them within reach.
std::string Missed(const tools::RunOutcome& outcome) {
  if (!outcome.won || outcome.missed.empty()) return {};
  std::string text = ", missed the platforms at columns";
  for (float x : outcome.missed) text += " " + std::to_string(std::lround(x / game::LevelManager::GRID_SIZE));
  return text;
}

int Usage() {
  std::cerr << "usage: level_bot [--assets DIR] [--check] [--fresh] [--runs N] [--star-runs N] [--no-stars]\n"
               "                 [--table FILE] [NAME ...]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path assets;
  std::string tableFile;
  bool check = false;
  bool fresh = false;
  bool stars = true;
  tools::JumpSearch::Limits limits;
  std::vector<std::string> only;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--assets" && i + 1 < argc) {
      assets = argv[++i];
    } else if (arg == "--table" && i + 1 < argc) {
      tableFile = argv[++i];
    } else if (arg == "--runs" && i + 1 < argc) {
      limits.maxRuns = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--star-runs" && i + 1 < argc) {
      limits.starRuns = std::max(0, std::atoi(argv[++i]));
    } else if (arg == "--no-stars") {
      stars = false;
    } else if (arg == "--check") {
      check = true;
    } else if (arg == "--fresh") {
      fresh = true;
    } else if (!arg.empty() && arg[0] == '-') {
      return Usage();
    } else {
      only.push_back(arg);
    }
  }
  engine::Log::SetEchoToStderr(false);
  std::vector<Row> rows;
  int unfinished = 0;
  for (const tools::LevelRun::Level& level : tools::BuiltInLevels::List(assets)) {
    if (!only.empty() && std::find(only.begin(), only.end(), level.name) == only.end()) continue;
    Row row;
    row.level = level;
    const std::optional<game::JumpRecord> stored = tools::BuiltInLevels::ReadInputs(level);
    const std::optional<int> storedStars = tools::BuiltInLevels::ReadStars(level);
    game::JumpRecord inputs = fresh || !stored ? game::JumpRecord() : *stored;
    {
      tools::LevelRun run(level);
      if (!run.loaded()) {
        std::cerr << level.name << ": the level file does not read\n";
        ++unfinished;
        rows.push_back(row);
        continue;
      }
      const tools::RunOutcome outcome = run.Play(inputs);
      row.bestPercent = outcome.percent;
      if (!check && (!outcome.won || (stars && outcome.stars < 3))) {
        tools::JumpSearch search(run, limits);
        tools::JumpSearch::Result found = search.Find(inputs);
        row.searched = true;
        row.runs = found.runs;
        row.bestPercent = found.bestPercent;
        if (found.outcome.won) inputs = found.inputs;
      }
    }
    // The figures of the table come from a replay in a fresh scene, as the
    // game would play it.
    {
      tools::LevelRun replay(level);
      tools::LevelRun::Options options;
      options.measureNearestDeath = true;
      row.outcome = replay.Play(inputs, options);
    }
    const bool fewer = storedStars && row.outcome.stars < *storedStars;
    if (!row.outcome.won || (check && fewer)) ++unfinished;
    if (check && fewer) {
      std::cerr << level.name << ": " << row.outcome.stars << " stars, noted " << *storedStars << "\n";
    }
    const bool changed = !stored || stored->ToText() != inputs.ToText() || storedStars != row.outcome.stars;
    if (row.outcome.won && !check && changed) tools::BuiltInLevels::WriteInputs(level, inputs, row.outcome.stars);
    std::cerr << level.name << ": " << (row.outcome.won ? "finished" : "not finished") << ", best "
              << std::max(row.bestPercent, row.outcome.percent) << "%, " << row.outcome.presses << " presses, "
              << row.outcome.stars << " stars (" << row.outcome.platforms << "/" << row.outcome.platformCount << ")"
              << (row.searched ? ", searched in " + std::to_string(row.runs) + " runs" : std::string())
              << Missed(row.outcome) << "\n";
    rows.push_back(row);
  }
  const std::string table = Table(rows);
  if (tableFile.empty()) {
    std::cout << table;
  } else {
    std::ofstream(tableFile) << table;
  }
  return unfinished == 0 ? 0 : 1;
}
