#pragma once

#include <span>
#include <vector>

#include <kiss_fftr.h>

namespace engine {

/// The window laid over the samples before the transform.
enum class FFTWindow { Rectangular, Blackman };

/// Magnitude spectra through kissfft: `bins` bins of equal width from 0 up to
/// half the sample rate, from 2 * `bins` samples, so bin k covers
/// k * rate / (2 * bins) Hz. A bin reads |X[k]| / (2 * bins): a full-scale
/// sine in the middle of a bin reads 0.5 with the rectangular window (0.21
/// with Blackman's).
class SpectrumAnalyzer {
 public:
  /// `bins` is a power of two from 64 to 8192.
  explicit SpectrumAnalyzer(int bins);
  ~SpectrumAnalyzer();
  SpectrumAnalyzer(const SpectrumAnalyzer&) = delete;
  SpectrumAnalyzer& operator=(const SpectrumAnalyzer&) = delete;

  static bool IsValidSize(std::size_t bins);
  int bins() const { return bins_; }
  /// Where the caller puts the 2 * bins() samples to analyse, oldest first.
  std::span<float> input() { return input_; }
  /// The spectrum of input() into `out` (bins() values); input() is used up.
  void Compute(std::span<float> out, FFTWindow window);

 private:
  int bins_;
  kiss_fftr_cfg plan_;
  std::vector<float> blackman_;
  std::vector<float> input_;
  std::vector<kiss_fft_cpx> output_;
};

}  // namespace engine
