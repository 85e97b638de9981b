/*
 * Turns real samples into complex ones at a lower rate by mixing each with a rotating unit vector
 * and averaging groups of factor_. The oscillator and the partial sum carry over between calls, so
 * samples must come in order and without gaps.
 */
#include "tone/baseband.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tone {
namespace {

// The oscillator is a rotating unit vector; rounding would let its length drift.
constexpr unsigned renormalize_every = 1024;

}  // namespace

Baseband::Baseband(int sample_rate_hz, double centre_hz)
    : sample_rate_hz_(sample_rate_hz),
      factor_(std::max(1, static_cast<int>(std::lround(sample_rate_hz / baseband_rate_hz)))),
      rate_hz_(static_cast<double>(sample_rate_hz) / factor_),
      step_(std::polar(1.0, -2 * std::numbers::pi * centre_hz / sample_rate_hz)) {}

std::optional<std::complex<double>> Baseband::push(float sample) {
  // A real sine splits evenly between zero and twice its frequency; the 2 restores the amplitude.
  sum_ += 2.0 * static_cast<double>(sample) * oscillator_;
  oscillator_ *= step_;
  if (++steps_since_norm_ == renormalize_every) {
    oscillator_ /= std::abs(oscillator_);
    steps_since_norm_ = 0;
  }
  if (++summed_ < factor_) return std::nullopt;
  const std::complex<double> mean = sum_ / static_cast<double>(factor_);
  sum_ = {};
  summed_ = 0;
  return mean;
}

double Baseband::seconds_at(double position) const {
  return (position * factor_ + (factor_ - 1) / 2.0) / sample_rate_hz_;
}

}  // namespace tone
