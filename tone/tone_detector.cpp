#include "tone/tone_detector.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tone/edge_fit.h"

namespace tone {
namespace {

// The thresholds sit this fraction above and below the middle one.
constexpr double hysteresis = 0.25;
// A mark must rise this many times above the noise floor's envelope.
constexpr double least_signal_to_floor = 2;
// How fast the noise floor follows, and how much of each mark's level the key takes.
constexpr double floor_seconds = 0.25;
constexpr double level_share_per_mark = 0.5;
// Each measured turn of the phase moves the pitch this share of the way, never
// further than this from the pitch the key started at.
constexpr double pitch_share_per_mark = 0.5;
constexpr double widest_pitch_offset_hz = 200;
// A mark or space shorter than this share of a dot is noise, within these bounds.
constexpr double glitch_share_of_dot = 0.4;
constexpr double shortest_glitch_seconds = 0.004;
constexpr double longest_glitch_seconds = 0.05;
// The ramp's middle the edge is fitted to, as a share of the filter's length.
constexpr double fit_share_of_window = 0.15;
// Where a mark's own level is read, as shares of the filter's length from its edge:
// far enough in for the filter to hold nothing but the mark.
constexpr double level_from_share = 0.35;
constexpr double level_to_share = 0.5;

}  // namespace

ToneDetector::ToneDetector(const Baseband& baseband, double dot_seconds, KeyLevels levels)
    : timing_(baseband),
      filter_(baseband.rate_hz(), window_seconds_for_dot(dot_seconds)),
      edge_filter_(baseband.rate_hz(), window_seconds_for_dot(0)),
      glitch_samples_(std::clamp(glitch_share_of_dot * dot_seconds, shortest_glitch_seconds, longest_glitch_seconds) *
                      baseband.rate_hz()),
      fit_half_width_(std::max(2.0, fit_share_of_window * static_cast<double>(edge_filter_.length()))),
      lookahead_samples_(std::ceil(level_to_share * static_cast<double>(filter_.length())) + 1),
      hold_samples_(lookahead_samples_ + fit_half_width_ + glitch_samples_ + 2),
      levels_(levels),
      edge_delay_(static_cast<std::size_t>(filter_.delay_samples() - edge_filter_.delay_samples()), 0.0) {}

double ToneDetector::delay_seconds() const { return (hold_samples_ + filter_.delay_samples() + 1) / timing_.rate_hz(); }

double ToneDetector::signal_to_noise_db(double band_hz) const {
  if (marks_ == 0 || floor_power_sum_ <= 0) return 99;
  // The filter lets through the noise of rate x gain hertz; tone and noise in the
  // band asked for follow from the envelope's powers.
  const double filter_band_hz = timing_.rate_hz() * filter_.noise_power_gain();
  const double ratio = mark_power_sum_ * filter_band_hz / (floor_power_sum_ * band_hz);
  return ratio > 0 ? std::min(99.0, 10 * std::log10(ratio)) : -99.0;
}

void ToneDetector::push(std::complex<double> value, std::vector<KeyEdge>& edges) {
  const std::complex<double> turned = value * std::polar(1.0, -oscillator_phase_);
  oscillator_phase_ =
      std::fmod(oscillator_phase_ + 2 * std::numbers::pi * offset_hz_ / timing_.rate_hz(), 2 * std::numbers::pi);
  const std::complex<double> filtered = filter_.next(turned);
  const double envelope = std::abs(filtered);
  history_.push_back(envelope);
  // The edge filter is shorter and lags less: its values wait to line up in time.
  edge_delay_.push_back(std::abs(edge_filter_.next(turned)));
  edge_history_.push_back(edge_delay_.front());
  edge_delay_.pop_front();
  const auto keep = static_cast<std::uint64_t>(2 * static_cast<double>(filter_.length()) + hold_samples_ + 8);
  while (history_.size() > keep) {
    history_.pop_front();
    edge_history_.pop_front();
    ++history_first_;
  }
  const double here = static_cast<double>(position_);
  const double interior = static_cast<double>(filter_.length()) / 2;
  const double mid = middle();
  if (state_ == KeyState::Down && here >= last_rise_ + interior && envelope > mid)
    turn_ += filtered * std::conj(previous_);
  previous_ = filtered;
  // The floor is taken half a filter late, from values that no ramp of a mark reached:
  // the last edge was a fall at least half a filter before them, and a coming rise
  // starts at the earliest half a filter before its crossing, not yet seen.
  const double clean = here - interior;
  if (state_ == KeyState::Up && clean >= last_crossing_ + interior && clean >= static_cast<double>(history_first_)) {
    const double quiet = value_at(static_cast<std::uint64_t>(clean));
    if (quiet < mid) levels_.floor_power += (quiet * quiet - levels_.floor_power) / (floor_seconds * timing_.rate_hz());
  }
  decide(envelope);
  ++position_;
  while (!unfitted_.empty() && unfitted_.front().position + lookahead_samples_ <= here) {
    fit(unfitted_.front());
    unfitted_.pop_front();
  }
  release(edges, false);
}

void ToneDetector::decide(double value) {
  const double mid = middle();
  const bool rising = state_ == KeyState::Up;
  const double threshold =
      rising ? std::max(mid * (1 + hysteresis), least_signal_to_floor * std::sqrt(levels_.floor_power))
             : mid * (1 - hysteresis);
  if (rising ? value <= threshold : value >= threshold) return;
  state_ = rising ? KeyState::Down : KeyState::Up;
  // The ramp's middle: the first crossing of the middle threshold since the envelope
  // was last on the far side of the other threshold. Noise that takes a weak mark back
  // under the middle and up again does not move its edge to the second crossing.
  const double far = rising ? mid * (1 - hysteresis) : mid * (1 + hysteresis);
  std::uint64_t from = position_;
  while (from > history_first_ && (rising ? value_at(from - 1) >= far : value_at(from - 1) <= far)) --from;
  double crossing = static_cast<double>(position_);
  for (std::uint64_t i = std::max(from, history_first_ + 1); i <= position_; ++i) {
    const double before = value_at(i - 1);
    const double after = value_at(i);
    if (rising ? (before < mid && after >= mid) : (before >= mid && after < mid)) {
      crossing = static_cast<double>(i - 1) + (mid - before) / (after - before);
      break;
    }
  }
  last_crossing_ = crossing;
  if (rising) {
    last_rise_ = crossing;
    turn_ = {};
  }
  unfitted_.push_back({state_, crossing});
}

double ToneDetector::level_around(const Crossing& crossing) const {
  const double length = static_cast<double>(filter_.length());
  const double sign = crossing.state == KeyState::Down ? 1 : -1;
  const double a = crossing.position + sign * level_from_share * length;
  const double b = crossing.position + sign * level_to_share * length;
  const double last = static_cast<double>(history_first_ + history_.size() - 1);
  const auto from =
      static_cast<std::uint64_t>(std::clamp(std::ceil(std::min(a, b)), static_cast<double>(history_first_), last));
  const auto to = static_cast<std::uint64_t>(std::clamp(std::floor(std::max(a, b)), static_cast<double>(from), last));
  double power = 0;
  for (std::uint64_t i = from; i <= to; ++i) power += value_at(i) * value_at(i);
  power /= static_cast<double>(to - from + 1);
  return std::sqrt(std::max(0.0, power - levels_.floor_power));
}

void ToneDetector::fit(const Crossing& crossing) {
  const double measured = level_around(crossing);
  const bool a_mark = measured > least_signal_to_floor * std::sqrt(levels_.floor_power);
  const double level = a_mark ? measured : levels_.level;
  if (a_mark) levels_.level += level_share_per_mark * (measured - levels_.level);
  // The same white noise leaves the edge filter more power than the dot filter.
  const double edge_floor_power = levels_.floor_power * edge_filter_.noise_power_gain() / filter_.noise_power_gain();
  const double power_threshold = level * level / 4 + edge_floor_power;
  // The crossing found against the level of the marks before, moved to the middle of
  // this mark's own ramp: in a fade the two differ.
  const std::vector<double> dot_values(history_.begin(), history_.end());
  const double first = static_cast<double>(history_first_);
  const double own =
      nearest_crossing(dot_values, first, crossing.position, std::sqrt(level * level / 4 + levels_.floor_power),
                       crossing.state == KeyState::Down, static_cast<double>(filter_.length()) / 2);
  const std::vector<double> values(edge_history_.begin(), edge_history_.end());
  const double position = fitted_crossing(values, first, own, power_threshold, fit_half_width_);
  if (crossing.state == KeyState::Up) {
    if (std::abs(turn_) > 0) {
      const double turn_hz = std::arg(turn_) * timing_.rate_hz() / (2 * std::numbers::pi);
      offset_hz_ =
          std::clamp(offset_hz_ + pitch_share_per_mark * turn_hz, -widest_pitch_offset_hz, widest_pitch_offset_hz);
    }
    turn_ = {};
    if (a_mark) {
      mark_power_sum_ += level * level;
      floor_power_sum_ += levels_.floor_power;
      ++marks_;
    }
  }
  if (!held_.empty() && position - held_.back().position < glitch_samples_) {
    held_.pop_back();
    return;
  }
  held_.push_back({crossing.state, position});
}

void ToneDetector::release(std::vector<KeyEdge>& edges, bool all) {
  const double here = static_cast<double>(position_) - 1;
  while (!held_.empty() && (all || held_.front().position + hold_samples_ <= here)) {
    const Crossing& crossing = held_.front();
    edges.push_back({crossing.state, timing_.seconds_at(crossing.position - filter_.delay_samples())});
    released_state_ = crossing.state;
    held_.pop_front();
  }
}

void ToneDetector::finish(std::vector<KeyEdge>& edges) {
  while (!unfitted_.empty()) {
    fit(unfitted_.front());
    unfitted_.pop_front();
  }
  release(edges, true);
  if (released_state_ == KeyState::Down) {
    edges.push_back({KeyState::Up, timing_.seconds_at(static_cast<double>(position_))});
    released_state_ = KeyState::Up;
  }
}

}  // namespace tone
