/*
 * Copies one of six coefficient sets into a BandPassFilter, then runs samples through it one call
 * at a time. filter_step reads order and coefficients from the struct at every call, so a
 * selection takes effect with the next sample.
 */
#include "scope/band_pass_filter.h"

#include "console/console_error.h"

namespace scope {
namespace {

// Taps has room for eleven values; the shorter lists below leave the rest zero.
struct CoefficientSet {
  std::string_view label;
  BandPassFilter::Taps b;
  BandPassFilter::Taps a;  // a(0) = 0
};

constexpr std::array<CoefficientSet, 3> fourth_order{{
    {" 650-850",
     {0.0055428226f, 0, -0.011085645f, 0, 0.0055428226f},
     {0, -3.1515326f, 4.268572f, -2.819255f, 0.80080265f}},
    {" 500-1000",
     {0.029954595f, 0, -0.05990919f, 0, 0.029954595f},
     {0, -2.9283664f, 3.630673f, -2.2061806f, 0.57406193f}},
    {" 300-3000",
     {0.47491777f, 0, -0.94983554f, 0, 0.47491777f},
     {0, -0.7488795f, -0.4680728f, 0.08692461f, 0.24773252f}},
}};

constexpr std::array<CoefficientSet, 3> eighth_order{{
    {" 650-850",
     {3.123898e-05f, 0, -0.00012495591f, 0, 0.00018743388f, 0, -0.00012495591f, 0, 3.123898e-05f},
     {0, -6.330147f, 18.629454f, -32.968735f, 38.24755f, -29.748636f, 15.168074f, -4.6506896f, 0.6630105f}},
    {" 500-1000",
     {0.0009334988f, 0, -0.0037339951f, 0, 0.0056009926f, 0, -0.0037339951f, 0, 0.0009334988f},
     {0, -5.914683f, 16.166948f, -26.510384f, 28.4581f, -20.460485f, 9.630015f, -2.7199638f, 0.35557738f}},
    {" 300-3000",
     {0.24440572f, 0, -0.97762287f, 0, 1.4664342f, 0, -0.97762287f, 0, 0.24440572f},
     {0, -1.4596676f, -0.4559096f, 0.7935445f, 0.8338875f, -0.5352807f, -0.30477196f, 0.08289853f, 0.060312092f}},
}};

}  // namespace

void select_filter(BandPassFilter& filter, int filter_number, int order) {
  if (filter_number < 1 || filter_number > 3 || (order != 4 && order != 8))
    throw console::ConsoleError(console::error::argument_out_of_range);
  // The check above keeps the index within 0..2 and throws before the filter is touched. Filter 2
  // of order 8 is eighth_order[1].
  const CoefficientSet& set = (order == 4 ? fourth_order : eighth_order)[static_cast<std::size_t>(filter_number - 1)];
  filter.order = static_cast<short>(order);
  filter.b = set.b;
  filter.a = set.a;
  filter.label = set.label;
}

// The direct-form difference equation, every product and sum rounded to single
// precision in this order (the build keeps multiply-adds unfused for this file).
float filter_step(BandPassFilter& filter, float sample) {
  const int n = filter.order;
  auto& x = filter.x;
  auto& y = filter.y;
  // Runs from the oldest down, so each value is moved before it is overwritten; counting upwards
  // would copy x[0] into every place.
  for (int k = n; k >= 1; --k) x[k] = x[k - 1];
  x[0] = sample;
  float acc1 = 0;
  for (int i = 0; i <= n; ++i) acc1 = acc1 + x[i] * filter.b[i];
  float acc2 = 0;
  // y is not shifted yet: y[1] is still the previous call's output, the one a[1] belongs to. The i
  // = 0 term adds nothing, as both factors are 0.
  for (int i = 0; i <= n; ++i) acc2 = acc2 + y[i] * filter.a[i];
  // Stops at 2 because y[1] is written next and y[0] must stay 0.
  for (int k = n; k >= 2; --k) y[k] = y[k - 1];
  y[1] = acc1 - acc2;
  return y[1];
}

}  // namespace scope
