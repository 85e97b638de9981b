// The amplitude of one tone in a signal: the signal is mixed down by the tone's
// frequency and smoothed by three equal moving averages. The smoothing is symmetric,
// so a rising and a falling edge come out equally late, by delay_samples(), and a
// mark keeps its length at the half-amplitude crossings.
#pragma once

#include <complex>
#include <cstddef>
#include <vector>

namespace tone {

class ToneEnvelope {
 public:
  // `window_seconds`: the whole smoothing length (the three averages together).
  ToneEnvelope(int sample_rate_hz, double tone_hz, double window_seconds);

  // The tone's amplitude after one more sample: a sine of amplitude A gives A.
  double next(float sample);

  // How many samples the envelope lags the signal.
  double delay_samples() const { return delay_samples_; }
  // Samples before the averages are filled and the envelope means anything.
  std::size_t fill_samples() const { return 3 * length_; }
  // Mean envelope power that white noise of unit variance per sample leaves.
  double noise_power_gain() const { return noise_power_gain_; }

 private:
  struct MovingAverage {
    std::vector<std::complex<double>> ring;
    std::complex<double> sum{};
    std::size_t at = 0;
  };
  std::complex<double> average(MovingAverage& stage, std::complex<double> value) const;

  std::size_t length_;
  double delay_samples_;
  double noise_power_gain_ = 0;
  std::complex<double> oscillator_{1, 0};
  std::complex<double> step_;
  unsigned steps_since_norm_ = 0;
  MovingAverage stages_[3];
};

}  // namespace tone
