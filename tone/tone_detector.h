// The live tone key: follows one tone and reports every key change as the samples
// come in. The thresholds follow the noise floor and the signal level; a change
// needs the envelope past the far threshold (hysteresis), and is dated at the
// half-amplitude crossing, where rising and falling edges lag alike, with that lag
// taken off.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>

#include "tone/key_edge.h"
#include "tone/tone_envelope.h"

namespace tone {

struct DetectorSettings {
  double window_seconds = 0.008;       // the envelope's smoothing
  double hysteresis = 0.3;             // the thresholds sit this fraction above and below the middle one
  double least_signal_to_floor = 2.5;  // a mark must rise this many times above the noise floor
  double first_signal_to_floor = 5;    // the same for the first mark, before the level is known
  double floor_seconds = 0.25;         // how fast the noise floor follows; no key before half of it
  double level_seconds = 0.03;         // how fast the signal level follows during a mark
  double level_decay_seconds = 3;      // how fast a level not heard again is forgotten
};

// Levels measured beforehand over a whole signal; the thresholds then stay put.
struct FixedLevels {
  double floor_power = 0;  // mean envelope power without the tone
  double level = 0;        // envelope while the tone sounds
};

class ToneDetector {
 public:
  ToneDetector(int sample_rate_hz, double tone_hz, DetectorSettings settings = {});
  ToneDetector(int sample_rate_hz, double tone_hz, FixedLevels levels, DetectorSettings settings = {});

  // The next sample; a key change when this sample makes one.
  std::optional<KeyEdge> push(float sample);

  // How far the envelope lags the signal; the edges have it taken off already.
  double delay_seconds() const { return envelope_.delay_samples() / sample_rate_hz_; }
  // The envelope levels the thresholds come from, in signal amplitude.
  double noise_floor() const;
  double signal_level() const { return level_; }
  KeyState state() const { return state_; }

 private:
  double middle_threshold() const;

  int sample_rate_hz_;
  DetectorSettings settings_;
  ToneEnvelope envelope_;
  std::uint64_t index_ = 0;
  double previous_ = 0;
  double floor_power_ = 0;
  std::uint64_t floor_samples_ = 0;
  double level_ = 0;
  bool levels_fixed_ = false;
  KeyState state_ = KeyState::Up;
  double last_rise_ = 0;  // sample position of the last upward crossing of the middle threshold
  double last_fall_ = 0;
  // The first mark, before any level is known, is dated once its envelope has risen
  // fully: from the recent envelope values kept here.
  std::deque<double> recent_;
  std::optional<double> first_opening_;
};

}  // namespace tone
