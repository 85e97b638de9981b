// The six IIR band-pass filters of the filtered scope: three pass bands, each of 4th
// and 8th order, designed for 8000 samples per second. Every numerator is a power of
// (1 - z^-2), so the 128 offset of the raw samples is removed by the filter itself.
#pragma once

#include <array>
#include <string_view>

namespace scope {

// The band-pass filter in use, with its histories. Selecting another filter replaces
// the coefficients, order and label only: x and y carry over, so a switch rings.
struct BandPassFilter {
  static constexpr int max_order = 10;
  using Taps = std::array<float, max_order + 1>;

  short order = 4;
  Taps b{};  // feed-forward b(0)..b(order)
  Taps a{};  // feedback; a(0) stays 0
  Taps x{};  // x(0) the newest input, x(k) the input k steps earlier
  Taps y{};  // y(1) the newest output, y(k) the output k-1 steps earlier; y(0) stays 0
  std::string_view label;
};

// Filter numbers of the user interface: 1 " 650-850", 2 " 500-1000", 3 " 300-3000";
// the order is 4 or 8. Anything else is error 5.
void select_filter(BandPassFilter& filter, int filter_number, int order);

// One sample (the raw byte, 0..255) through the filter; returns the new output y(1).
float filter_step(BandPassFilter& filter, float sample);

}  // namespace scope
