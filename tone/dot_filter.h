// The band-pass around the tone, at baseband: a Blackman-weighted average over a
// window fitted to the dot. Its weights are all positive, so a keyed tone rises and
// falls without overshoot, and symmetric, so a rise and a fall come out equally late
// and a mark keeps its length at the half-amplitude crossings. Its side lobes lie
// near 58 dB down; the first null is 3 / window away from the tone.
#pragma once

#include <complex>
#include <cstddef>
#include <vector>

namespace tone {

class DotFilter {
 public:
  // `window_seconds` at a baseband of `rate_hz`.
  DotFilter(double rate_hz, double window_seconds);

  std::complex<double> next(std::complex<double> value);

  std::size_t length() const { return taps_.size(); }
  // How many baseband samples the output lags the input.
  double delay_samples() const { return (static_cast<double>(taps_.size()) - 1) / 2; }
  // The sum of the squared weights: the share of white noise's power let through.
  double noise_power_gain() const { return noise_power_gain_; }

 private:
  std::vector<double> taps_;  // summing to 1
  std::vector<std::complex<double>> ring_;
  std::size_t at_ = 0;
  double noise_power_gain_ = 0;
};

// The window for a dot: most of a dot, so that a dot still reaches its full level,
// and never so short that a tone 150 Hz away leaks through.
double window_seconds_for_dot(double dot_seconds);

}  // namespace tone
