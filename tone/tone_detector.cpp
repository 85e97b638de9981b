#include "tone/tone_detector.h"

#include <algorithm>
#include <cmath>

namespace tone {

ToneDetector::ToneDetector(int sample_rate_hz, double tone_hz, DetectorSettings settings)
    : sample_rate_hz_(sample_rate_hz),
      settings_(settings),
      envelope_(sample_rate_hz, tone_hz, settings.window_seconds) {}

ToneDetector::ToneDetector(int sample_rate_hz, double tone_hz, FixedLevels levels, DetectorSettings settings)
    : ToneDetector(sample_rate_hz, tone_hz, settings) {
  floor_power_ = levels.floor_power;
  level_ = levels.level;
  levels_fixed_ = true;
}

double ToneDetector::noise_floor() const { return std::sqrt(floor_power_); }

// Where the noisy envelope crosses on average when the tone is at half its level:
// the half level and the noise add in power.
double ToneDetector::middle_threshold() const { return std::sqrt(level_ * level_ / 4 + floor_power_); }

std::optional<KeyEdge> ToneDetector::push(float sample) {
  const double value = envelope_.next(sample);
  const double position = static_cast<double>(index_);
  ++index_;
  if (index_ <= envelope_.fill_samples()) {
    previous_ = value;
    return std::nullopt;
  }
  const double dt = 1.0 / sample_rate_hz_;
  const double middle = middle_threshold();
  if ((previous_ < middle) != (value < middle)) {
    const double crossing = position - 1 + (middle - previous_) / (value - previous_);
    (value >= middle ? last_rise_ : last_fall_) = crossing;
  }
  previous_ = value;
  if (level_ == 0 || first_opening_) {
    recent_.push_back(value);
    if (recent_.size() > 2 * envelope_.fill_samples()) recent_.pop_front();
  }

  std::optional<KeyEdge> edge;
  const double to_seconds = 1.0 / sample_rate_hz_;
  if (first_opening_) {
    level_ = std::max(level_, value);
    if (position - *first_opening_ < static_cast<double>(envelope_.fill_samples())) return std::nullopt;
    const double half = middle_threshold();
    double rise = *first_opening_;
    const double first = position - static_cast<double>(recent_.size() - 1);
    for (std::size_t i = recent_.size() - 1; i > 0; --i) {
      if (recent_[i - 1] < half && recent_[i] >= half) {
        rise = first + static_cast<double>(i - 1) + (half - recent_[i - 1]) / (recent_[i] - recent_[i - 1]);
        break;
      }
    }
    first_opening_.reset();
    recent_.clear();
    return KeyEdge{KeyState::Down, (rise - envelope_.delay_samples()) * to_seconds};
  }
  if (state_ == KeyState::Up) {
    const bool first = level_ == 0;
    const double opening =
        std::max(middle * (1 + settings_.hysteresis),
                 (first ? settings_.first_signal_to_floor : settings_.least_signal_to_floor) * noise_floor());
    const bool floor_known = levels_fixed_ || static_cast<double>(floor_samples_) * dt >= settings_.floor_seconds / 2;
    if (!levels_fixed_) {
      // The floor starts as a plain mean and then follows with its time constant.
      // Before the first mark it takes only what noise gives: the rising edge of a
      // first mark must not lift the floor, and the threshold with it, past the mark.
      ++floor_samples_;
      const double weight = std::max(1.0 / static_cast<double>(floor_samples_), dt / settings_.floor_seconds);
      const bool noise = !floor_known || value < settings_.least_signal_to_floor * noise_floor();
      if (value < middle || (first && noise)) floor_power_ += weight * (value * value - floor_power_);
      level_ *= 1 - dt / settings_.level_decay_seconds;
    }
    if (floor_known && value > opening) {
      state_ = KeyState::Down;
      if (first) {
        first_opening_ = position;
        level_ = value;
        return std::nullopt;
      }
      edge = KeyEdge{KeyState::Down, (std::min(last_rise_, position) - envelope_.delay_samples()) * to_seconds};
    }
  } else {
    if (value > middle && !levels_fixed_) level_ += dt / settings_.level_seconds * (value - level_);
    if (value < middle * (1 - settings_.hysteresis)) {
      state_ = KeyState::Up;
      edge = KeyEdge{KeyState::Up, (std::min(last_fall_, position) - envelope_.delay_samples()) * to_seconds};
    }
  }
  return edge;
}

}  // namespace tone
