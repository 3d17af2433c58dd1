#include "engine/core/random.h"

#include <algorithm>
#include <limits>

#include "engine/core/engine.h"

namespace engine {
namespace {

std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

// Spreads one seed over the generator's four words; never all zero.
std::uint64_t SplitMix64(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

}  // namespace

void Random::State::Seed(std::uint64_t seed) {
  seed_ = seed;
  std::uint64_t x = seed;
  for (auto& word : s_) word = SplitMix64(x);
}

std::uint64_t Random::State::Next() {
  const std::uint64_t result = Rotl(s_[1] * 5, 7) * 9;
  const std::uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 45);
  return result;
}

std::uint64_t Random::State::Below(std::uint64_t bound) {
  // Draws past the last whole multiple of `bound` are thrown back.
  const std::uint64_t limit = std::numeric_limits<std::uint64_t>::max() -
                              std::numeric_limits<std::uint64_t>::max() % bound;
  std::uint64_t draw = Next();
  while (draw >= limit) draw = Next();
  return draw % bound;
}

Random::State& Random::state() { return Engine::Instance().random(); }

std::uint64_t Random::seed() { return state().seed(); }
void Random::InitState(std::uint64_t seed) { state().Seed(seed); }

float Random::value() {
  // 24 bits: every value a float holds exactly, 0 and 1 among them.
  constexpr std::uint64_t kSteps = (1u << 24) + 1;
  return static_cast<float>(state().Below(kSteps)) / static_cast<float>(kSteps - 1);
}

float Random::Range(float min, float max) {
  // Rounding may not land a draw of 1 exactly on `max`; it stays inside.
  return std::clamp(min + (max - min) * value(), std::min(min, max), std::max(min, max));
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  return static_cast<int>(min + static_cast<std::int64_t>(state().Below(span)));
}

std::uint32_t Random::Bits() { return static_cast<std::uint32_t>(state().Next() >> 32); }

}  // namespace engine
