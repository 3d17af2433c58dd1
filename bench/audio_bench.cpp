// The mixer's cost for 32 playing sources per 1,024-frame buffer, reported as
// the share of the buffer's real-time length ("realtime_share"; 0.01 is 1%).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/audio/audio_mix_core.h"

namespace {

constexpr int kRate = 48000;
constexpr int kBufferFrames = 1024;
constexpr int kSources = 32;

// `frames` counts per channel. The seed steps with wrapping unsigned arithmetic, so a given seed
// makes the same clip every run. Its top 24 bits fit a float exactly and map to -1 up to just
// below 1: 8388608 / 16777216 * 2 - 1 is 0.
engine::AudioClipRef Noise(int channels, int rate, int frames, unsigned seed) {
  std::vector<float> data(static_cast<std::size_t>(channels * frames));
  for (float& s : data) {
    seed = seed * 1664525u + 1013904223u;
    s = static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
  }
  return engine::AudioClip::Create("noise", channels, rate, std::move(data));
}

void BM_Mix32Sources(benchmark::State& state) {
  engine::AudioMixCore core(kRate);
  int master = core.CreateGroup(-1);
  int music = core.CreateGroup(master);
  int effects = core.CreateGroup(master);
  core.SetGroup(music, 0.5f, true);
  core.SetGroup(effects, 0.8f, true);
  std::vector<std::shared_ptr<engine::VoiceStatus>> statuses;
  for (int i = 0; i < kSources; ++i) {
    statuses.push_back(std::make_shared<engine::VoiceStatus>());
    int voice = core.CreateVoice(statuses.back());
    // A mix of mono and stereo clips, at 44.1 and 48 kHz, at several pitches, all looping.
    core.SetClip(voice, Noise(1 + i % 2, i % 3 == 0 ? 44100 : kRate, kRate * 2, 7u + static_cast<unsigned>(i)));
    // Pitches run from 0.75 to 1.20; 8 voices go to music and 24 to effects. Looping keeps the
    // sources from running out, however many buffers are rendered.
    core.SetParams(voice, {.volume = 0.3f, .pitch = 0.75f + 0.05f * static_cast<float>(i % 10), .loop = true,
                           .group = i % 4 == 0 ? music : effects});
    core.Play(voice, 0);
  }
  std::vector<float> buffer(2 * kBufferFrames);
  for (auto _ : state) {
    core.Render(buffer);
    benchmark::DoNotOptimize(buffer.data());
  }
  const double bufferSeconds = static_cast<double>(kBufferFrames) / kRate;
  // The rate is iterations * bufferSeconds / CPU time. Inverted, it is the time of one Render over
  // the buffer's 21.3 ms, so a Render of 0.213 ms gives 0.01.
  state.counters["realtime_share"] =
      benchmark::Counter(bufferSeconds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Mix32Sources);

}  // namespace

BENCHMARK_MAIN();
