/*
 * Computes magnitude spectra of real samples with a kissfft plan whose size is fixed at
 * construction. Compute windows the input buffer in place, so the caller must refill it before
 * each call.
 */
#include "engine/audio/spectrum_analyzer.h"

#include <cassert>
#include <cmath>
#include <numbers>

namespace engine {

// A power of two has a single bit set: 64 & 63 is 0, while 96 & 95 is 64.
bool SpectrumAnalyzer::IsValidSize(std::size_t bins) { return bins >= 64 && bins <= 8192 && (bins & (bins - 1)) == 0; }

SpectrumAnalyzer::SpectrumAnalyzer(int bins)
    : bins_(bins),
      plan_(kiss_fftr_alloc(2 * bins, 0, nullptr, nullptr)),
      blackman_(static_cast<std::size_t>(2 * bins)),
      input_(static_cast<std::size_t>(2 * bins)),
      output_(static_cast<std::size_t>(bins + 1)) {
  assert(IsValidSize(static_cast<std::size_t>(bins)) && plan_);
  const double last = 2.0 * bins - 1.0;
  for (std::size_t n = 0; n < blackman_.size(); ++n) {
    const double x = 2.0 * std::numbers::pi * static_cast<double>(n) / last;
    blackman_[n] = static_cast<float>(0.42 - 0.5 * std::cos(x) + 0.08 * std::cos(2.0 * x));
  }
}

SpectrumAnalyzer::~SpectrumAnalyzer() { kiss_fftr_free(plan_); }

void SpectrumAnalyzer::Compute(std::span<float> out, FFTWindow window) {
  assert(out.size() == static_cast<std::size_t>(bins_));
  if (window == FFTWindow::Blackman) {
    for (std::size_t n = 0; n < input_.size(); ++n) input_[n] *= blackman_[n];
  }
  kiss_fftr(plan_, input_.data(), output_.data());
  const float scale = 1.0f / static_cast<float>(input_.size());
  // The transform yields bins + 1 values; the last, at half the sample rate, is left out.
  for (std::size_t k = 0; k < out.size(); ++k) out[k] = std::hypot(output_[k].r, output_[k].i) * scale;
}

}  // namespace engine
