#include "tone/tone_envelope.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tone {
namespace {

// The oscillator is a rotating unit vector; rounding would let its length drift.
constexpr unsigned renormalize_every = 1024;

}  // namespace

ToneEnvelope::ToneEnvelope(int sample_rate_hz, double tone_hz, double window_seconds)
    : length_(std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(window_seconds * sample_rate_hz / 3)))),
      delay_samples_(3.0 * (static_cast<double>(length_) - 1) / 2),
      step_(std::polar(1.0, -2 * std::numbers::pi * tone_hz / sample_rate_hz)) {
  for (MovingAverage& stage : stages_) stage.ring.assign(length_, {});
  // The squared taps of three boxcars in a row: the triple convolution of ones.
  std::vector<double> taps(1, 1.0);
  for (int stage = 0; stage < 3; ++stage) {
    std::vector<double> wider(taps.size() + length_ - 1, 0.0);
    for (std::size_t i = 0; i < taps.size(); ++i)
      for (std::size_t j = 0; j < length_; ++j) wider[i + j] += taps[i] / static_cast<double>(length_);
    taps = std::move(wider);
  }
  // Mixing by 2 e^-jwt turns a noise variance of 1 into a power of 4 before smoothing.
  for (double tap : taps) noise_power_gain_ += 4 * tap * tap;
}

std::complex<double> ToneEnvelope::average(MovingAverage& stage, std::complex<double> value) const {
  stage.sum += value - stage.ring[stage.at];
  stage.ring[stage.at] = value;
  stage.at = stage.at + 1 == length_ ? 0 : stage.at + 1;
  return stage.sum / static_cast<double>(length_);
}

double ToneEnvelope::next(float sample) {
  std::complex<double> mixed = 2.0 * static_cast<double>(sample) * oscillator_;
  oscillator_ *= step_;
  if (++steps_since_norm_ == renormalize_every) {
    oscillator_ /= std::abs(oscillator_);
    steps_since_norm_ = 0;
  }
  for (MovingAverage& stage : stages_) mixed = average(stage, mixed);
  return std::abs(mixed);
}

}  // namespace tone
