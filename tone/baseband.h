// A tone brought down to zero frequency and to a low rate: each sample is mixed by
// the tone's frequency and every `factor` of them are averaged into one. What is
// left covers about +-1 kHz around the tone, enough to follow its drift and to filter
// it finely at little cost whatever the file's rate.
#pragma once

#include <complex>
#include <optional>

namespace tone {

class Baseband {
 public:
  Baseband(int sample_rate_hz, double centre_hz);

  // One more sample; a baseband sample once `factor` of them are in. A sine of
  // amplitude A at the centre comes out of magnitude A.
  std::optional<std::complex<double>> push(float sample);

  double rate_hz() const { return rate_hz_; }
  int factor() const { return factor_; }
  // The input's time of a baseband position (fractional), in seconds from its first
  // sample: each baseband sample stands for the middle of the samples it averages.
  double seconds_at(double position) const;
  // Mean baseband power that white noise of unit variance per input sample leaves.
  double noise_power_gain() const { return 4.0 / factor_; }

 private:
  int sample_rate_hz_;
  int factor_;
  double rate_hz_;
  std::complex<double> oscillator_{1, 0};
  std::complex<double> step_;
  unsigned steps_since_norm_ = 0;
  std::complex<double> sum_{};
  int summed_ = 0;
};

// The baseband rate aimed at.
inline constexpr double baseband_rate_hz = 2000;

}  // namespace tone
