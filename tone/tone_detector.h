// The tone key at baseband: the band-pass fitted to the dot, the pitch followed by
// the turn of the tone's phase during the marks, the key decided with hysteresis on
// levels that follow the signal element by element, each edge fitted to its ramp
// against the level of its own mark, and clicks of noise too short to be an element
// taken out. Every change comes out a fixed time after it happened (delay_seconds()),
// so a key fed live keeps its marks' lengths.
#pragma once

#include <complex>
#include <cstdint>
#include <deque>
#include <vector>

#include "tone/baseband.h"
#include "tone/dot_filter.h"
#include "tone/key_edge.h"
#include "tone/key_levels.h"

namespace tone {

class ToneDetector {
 public:
  // `baseband`: the timing of the samples pushed; `levels`: where it starts from.
  ToneDetector(const Baseband& baseband, double dot_seconds, KeyLevels levels);

  // The next baseband sample; the changes it lets out are appended to `edges`.
  void push(std::complex<double> value, std::vector<KeyEdge>& edges);
  // The end of the signal: a mark still down is ended there, and every change still
  // held comes out.
  void finish(std::vector<KeyEdge>& edges);

  double delay_seconds() const;
  double pitch_offset_hz() const { return offset_hz_; }
  KeyState state() const { return state_; }
  // Tone power over the noise in a band of `band_hz` around it, over the marks so far.
  double signal_to_noise_db(double band_hz) const;

 private:
  struct Crossing {
    KeyState state = KeyState::Up;
    double position = 0;  // baseband samples, the filter's delay not yet taken off
  };
  double value_at(std::uint64_t position) const {
    return history_[static_cast<std::size_t>(position - history_first_)];
  }
  double level_around(const Crossing& crossing) const;
  void decide(double value);
  void fit(const Crossing& crossing);
  void release(std::vector<KeyEdge>& edges, bool all);
  double middle() const { return middle_threshold(levels_); }

  Baseband timing_;
  DotFilter filter_;
  // The shortest filter that keeps a tone 150 Hz away out: its steeper ramps place
  // the edges the dot filter has found.
  DotFilter edge_filter_;
  double glitch_samples_;
  double fit_half_width_;
  double lookahead_samples_;  // after a crossing, before its edge is fitted
  double hold_samples_;       // after an edge, before it comes out
  KeyLevels levels_;
  std::deque<double> edge_delay_;
  KeyState state_ = KeyState::Up;
  double offset_hz_ = 0;
  double oscillator_phase_ = 0;
  std::complex<double> previous_{};
  std::complex<double> turn_{};      // the phase's turn, summed over the mark so far
  std::uint64_t position_ = 0;       // of the next sample
  std::deque<double> history_;       // envelope values
  std::deque<double> edge_history_;  // the edge filter's, at the same positions
  std::uint64_t history_first_ = 0;
  double last_crossing_ = -1e18;
  std::deque<Crossing> unfitted_;
  std::deque<Crossing> held_;
  double last_rise_ = 0;
  KeyState released_state_ = KeyState::Up;
  double mark_power_sum_ = 0;
  double floor_power_sum_ = 0;
  double marks_ = 0;
};

}  // namespace tone
