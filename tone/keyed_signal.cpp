/*
 * Builds a signal sample by sample: a sine is scaled by the key's shape and the fade, then the
 * offset, the steady tone, the neighbour, the noise and the clipping are applied in that order, so
 * the clipping limits the whole sum. Each key shape keeps a cursor into edges it does not own,
 * which suits a loop where time only moves forward.
 */
#include "tone/keyed_signal.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "tone/keying_analysis.h"

namespace tone {
namespace {

// How far the key is down at time t: 0 or 1 away from the edges, a raised cosine
// across each ramp.
class KeyShape {
 public:
  KeyShape(std::span<const KeyEdge> edges, double ramp_seconds) : edges_(edges), ramp_(ramp_seconds) {}

  // Times must not decrease from call to call, since edges already passed are not revisited.
  double at(double t) {
    while (next_ < edges_.size() && edges_[next_].at_seconds + ramp_ / 2 <= t) ++next_;
    const double settled = next_ == 0 ? 0.0 : (edges_[next_ - 1].state == KeyState::Down ? 1.0 : 0.0);
    if (next_ == edges_.size() || t < edges_[next_].at_seconds - ramp_ / 2 || ramp_ <= 0) return settled;
    // With a ramp of 0.002 s and an edge at 1 s, t = 0.9995 is a quarter of the way in and gives
    // 0.146 for a rise; t = 1 gives 0.5.
    const double rising = 0.5 - 0.5 * std::cos(std::numbers::pi * (t - edges_[next_].at_seconds + ramp_ / 2) / ramp_);
    return edges_[next_].state == KeyState::Down ? rising : 1.0 - rising;
  }

 private:
  std::span<const KeyEdge> edges_;
  double ramp_;
  std::size_t next_ = 0;
};

}  // namespace

AudioSignal keyed_signal(std::span<const KeyEdge> edges, const KeyedSignalDescription& description) {
  const KeyedSignalDescription& d = description;
  const double rate = d.sample_rate_hz;
  double seconds = d.seconds;
  if (!edges.empty()) seconds = std::max(seconds, edges.back().at_seconds + d.ramp_seconds);
  const auto count = static_cast<std::size_t>(std::ceil(seconds * rate));
  AudioSignal signal{std::vector<float>(count), d.sample_rate_hz};
  std::mt19937_64 random(d.seed);
  std::normal_distribution<double> gauss(0, 1);
  double noise_sigma = 0;
  if (d.signal_to_noise_db) {
    const double tone_power = d.amplitude * d.amplitude / 2;
    const double band_noise = tone_power / std::pow(10, *d.signal_to_noise_db / 10);
    // The noise spreads over the whole band up to rate / 2, so its power is scaled up from the
    // reference band: amplitude 0.5, 10 dB, 16000 Hz and a 500 Hz band give 0.0125 * 16 = 0.2, a
    // sigma of 0.447.
    noise_sigma = std::sqrt(band_noise * (rate / 2) / noise_band_hz);
  }
  KeyShape key(edges, d.ramp_seconds);
  KeyShape neighbour(d.neighbour_edges, d.ramp_seconds);
  double phase = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / rate;
    const double hz =
        d.tone_hz + d.drift_hz * (count > 1 ? static_cast<double>(i) / static_cast<double>(count - 1) : 0.0);
    const double fade =
        d.fade_db > 0
            ? std::pow(10, -d.fade_db / 20 * (0.5 - 0.5 * std::cos(2 * std::numbers::pi * t / d.fade_period_seconds)))
            : 1.0;
    double value = d.amplitude * fade * key.at(t) * std::sin(phase) + d.dc_offset;
    // Adding up the phase keeps the sine continuous while the pitch drifts; the wrap keeps the
    // number small and precise.
    phase = std::fmod(phase + 2 * std::numbers::pi * hz / rate, 2 * std::numbers::pi);
    if (d.second_amplitude > 0) value += d.second_amplitude * std::sin(2 * std::numbers::pi * d.second_tone_hz * t);
    if (d.neighbour_amplitude > 0)
      value += d.neighbour_amplitude * neighbour.at(t) * std::sin(2 * std::numbers::pi * d.neighbour_hz * t);
    if (noise_sigma > 0) value += noise_sigma * gauss(random);
    if (d.clip_at > 0) value = std::clamp(value, -d.clip_at, d.clip_at);
    signal.samples[i] = static_cast<float>(value);
  }
  return signal;
}

std::vector<KeyEdge> edges_of_durations(std::span<const int> durations_ms, double start_seconds) {
  std::vector<KeyEdge> edges;
  double t = start_seconds;
  for (const int duration : durations_ms) {
    if (duration > 0) {
      edges.push_back({KeyState::Down, t});
      t += duration / 1000.0;
      edges.push_back({KeyState::Up, t});
    } else {
      // The duration is negative or zero here, so subtracting moves time forward: 60, -60, 180
      // from 0.5 s gives edges at 0.5, 0.56, 0.62 and 0.8 s.
      t -= duration / 1000.0;
    }
  }
  return edges;
}

}  // namespace tone
