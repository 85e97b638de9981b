#include "tone/dot_filter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tone {
namespace {

constexpr double window_share_of_dot = 0.8;
// The first null at 150 Hz: everything from there out is 40 dB down or more.
constexpr double shortest_window_seconds = 3.0 / 150;
constexpr double longest_window_seconds = 0.1;

}  // namespace

DotFilter::DotFilter(double rate_hz, double window_seconds) {
  const auto length = std::max<std::size_t>(3, static_cast<std::size_t>(std::lround(window_seconds * rate_hz)) | 1);
  taps_.resize(length);
  double sum = 0;
  for (std::size_t i = 0; i < length; ++i) {
    const double x = 2 * std::numbers::pi * static_cast<double>(i + 1) / static_cast<double>(length + 1);
    taps_[i] = 0.42 - 0.5 * std::cos(x) + 0.08 * std::cos(2 * x);
    sum += taps_[i];
  }
  for (double& tap : taps_) {
    tap /= sum;
    noise_power_gain_ += tap * tap;
  }
  ring_.assign(length, {});
}

std::complex<double> DotFilter::next(std::complex<double> value) {
  ring_[at_] = value;
  at_ = at_ + 1 == ring_.size() ? 0 : at_ + 1;
  // ring_[at_] is now the oldest value; the weights are symmetric, so their order
  // against the ring's does not matter.
  std::complex<double> sum{};
  const std::size_t n = ring_.size();
  const std::size_t first = n - at_;
  for (std::size_t i = 0; i < first; ++i) sum += taps_[i] * ring_[at_ + i];
  for (std::size_t i = first; i < n; ++i) sum += taps_[i] * ring_[i - first];
  return sum;
}

double window_seconds_for_dot(double dot_seconds) {
  return std::clamp(window_share_of_dot * dot_seconds, shortest_window_seconds, longest_window_seconds);
}

}  // namespace tone
