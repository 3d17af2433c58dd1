#pragma once

#include <cstdint>

namespace engine {

/// The game's random numbers: one seeded source per engine, so that a run
/// started with the same seed, on the frame-step clock and with the same
/// input, draws the same numbers in the same order. The draws are computed
/// here rather than by the standard distributions, whose results differ
/// between standard libraries. Main thread; the static functions act on the
/// running engine's source.
class Random {
 public:
  /// The seed the source started from (EngineConfig::seed, or one taken from
  /// the clock).
  static std::uint64_t seed();
  /// Starts the sequence again from `seed`.
  static void InitState(std::uint64_t seed);
  /// A uniform float from 0 to 1, both included.
  static float value();
  /// A uniform float from `min` to `max`, both included (either order).
  static float Range(float min, float max);
  /// A uniform integer from `min` included to `max` excluded; `min` when the
  /// range is empty.
  static int Range(int min, int max);
  /// 32 random bits, to seed a generator of one's own from this source.
  static std::uint32_t Bits();

  /// The generator behind the accessors (xoshiro256**); one per engine.
  class State {
   public:
    explicit State(std::uint64_t seed) { Seed(seed); }
    void Seed(std::uint64_t seed);
    std::uint64_t Next();
    /// A uniform integer below `bound` (> 0), without modulo bias.
    std::uint64_t Below(std::uint64_t bound);
    std::uint64_t seed() const { return seed_; }

   private:
    std::uint64_t seed_ = 0;
    std::uint64_t s_[4] = {};
  };

 private:
  static State& state();
};

}  // namespace engine
