// Decoding and encoding the largest level (1000 by 150 cells, 2,000 links),
// beside zlib's plain inflate of the same stream. Throughput is counted in
// the level's inflated bytes. BM_DecodeBesideInflate times both in every
// iteration, so its ratio holds even on a busy machine; decoding should stay
// within 1.3 times the inflate.
#include <chrono>
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <zlib.h>

#include "big_level.h"
#include "engine/core/log.h"
#include "game/level/level_file.h"

namespace {


struct Fixture {
  game::VrelAtlas atlas = bench_levels::BigLevel();
  std::vector<std::uint8_t> content = game::LevelFile::WriteInflated(1, 2, 990, 3, atlas);
  std::vector<std::uint8_t> stored = game::LevelFile::Write(1, 2, 990, 3, atlas);
};

const Fixture& Level() {
  static const Fixture fixture;
  return fixture;
}

void BM_DecodeLevel(benchmark::State& state) {
  const Fixture& f = Level();
  for (auto _ : state) {
    auto data = game::LevelFile::Read(f.stored, game::LevelLimits{});
    benchmark::DoNotOptimize(data);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.content.size()));
  state.counters["stored_bytes"] = static_cast<double>(f.stored.size());
}
BENCHMARK(BM_DecodeLevel)->Unit(benchmark::kMillisecond);

void BM_ParseInflatedLevel(benchmark::State& state) {
  const Fixture& f = Level();
  for (auto _ : state) {
    auto data = game::LevelFile::ReadInflated(f.content, game::LevelLimits{});
    benchmark::DoNotOptimize(data);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.content.size()));
}
BENCHMARK(BM_ParseInflatedLevel)->Unit(benchmark::kMillisecond);

// One inflate of the whole stream into a buffer that already has its size:
// the least any reader of the stream must do.
bool PlainInflate(const Fixture& f, std::vector<std::uint8_t>& out) {
  z_stream z{};
  inflateInit2(&z, 15 + 16);
  z.next_in = const_cast<Bytef*>(f.stored.data());
  z.avail_in = static_cast<uInt>(f.stored.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  const bool ok = inflate(&z, Z_FINISH) == Z_STREAM_END;
  inflateEnd(&z);
  benchmark::DoNotOptimize(out.data());
  return ok;
}

void BM_ZlibInflateSameStream(benchmark::State& state) {
  const Fixture& f = Level();
  std::vector<std::uint8_t> out(f.content.size());
  for (auto _ : state) {
    if (!PlainInflate(f, out)) state.SkipWithError("inflate failed");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.content.size()));
}
BENCHMARK(BM_ZlibInflateSameStream)->Unit(benchmark::kMillisecond);

void BM_DecodeBesideInflate(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const Fixture& f = Level();
  std::vector<std::uint8_t> out(f.content.size());
  Clock::duration inflating{};
  Clock::duration decoding{};
  for (auto _ : state) {
    const auto start = Clock::now();
    if (!PlainInflate(f, out)) state.SkipWithError("inflate failed");
    const auto inflated = Clock::now();
    {
      // The level is dropped inside the timing: opening one replaces another.
      auto data = game::LevelFile::Read(f.stored, game::LevelLimits{});
      benchmark::DoNotOptimize(data);
    }
    const auto decoded = Clock::now();
    inflating += inflated - start;
    decoding += decoded - inflated;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["inflate_us"] = std::chrono::duration<double, std::micro>(inflating).count() / n;
  state.counters["decode_us"] = std::chrono::duration<double, std::micro>(decoding).count() / n;
  state.counters["decode_per_inflate"] =
      std::chrono::duration<double>(decoding).count() / std::chrono::duration<double>(inflating).count();
}
BENCHMARK(BM_DecodeBesideInflate)->Unit(benchmark::kMillisecond);

void BM_EncodeLevel(benchmark::State& state) {
  const Fixture& f = Level();
  for (auto _ : state) {
    auto bytes = game::LevelFile::Write(1, 2, 990, 3, f.atlas);
    benchmark::DoNotOptimize(bytes);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.content.size()));
}
BENCHMARK(BM_EncodeLevel)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // glibc gives freed memory at the top of its heap back to the system, so a
  // decode that follows another one can find its 300 KB of buffers gone and
  // fault them in afresh: after BM_DecodeLevel's loop, 80 page faults made
  // up a third of each decode in BM_DecodeBesideInflate. Kept, the figures
  // measure the code rather than the order the benchmarks run in.
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
