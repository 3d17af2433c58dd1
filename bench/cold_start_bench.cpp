// Cold start of `vrel --headless --frames 1` beside an empty SDL2 + GLES
// program that opens the same context, run in turns so that both see the
// same machine. Each iteration times one start of each, from spawn to exit;
// the counters give both medians and their ratio.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Wall seconds from spawn to exit; negative when the program failed.
double TimeRun(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  int status = -1;
  const bool ran = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ) == 0 &&
                   waitpid(pid, &status, 0) == pid;
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  posix_spawn_file_actions_destroy(&quiet);
  return ran && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

void BM_ColdStartBesideAnEmptyGlesProgram(benchmark::State& state) {
  // A data folder that an earlier start has filled, as on a player's machine.
  const auto data = std::filesystem::temp_directory_path() / "vrel-cold-start-bench";
  const std::vector<std::string> game = {VREL_BINARY, "--headless", "--frames", "1", "--data-dir", data.string()};
  const std::vector<std::string> empty = {EMPTY_GLES_APP_BINARY};
  if (TimeRun(game) < 0 || TimeRun(empty) < 0) {
    state.SkipWithError("a program did not run");
    return;
  }
  std::vector<double> games, empties;
  for (auto _ : state) {
    games.push_back(TimeRun(game));
    empties.push_back(TimeRun(empty));
    state.SetIterationTime(games.back());
  }
  const double g = Median(games), e = Median(empties);
  state.counters["vrel_ms"] = g * 1000;
  state.counters["empty_ms"] = e * 1000;
  state.counters["ratio"] = e > 0 ? g / e : 0;
}
BENCHMARK(BM_ColdStartBesideAnEmptyGlesProgram)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
