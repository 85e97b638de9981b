#include "scope/band_pass_filter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace scope {
namespace {

constexpr double design_rate_hz = 8000;

struct FilterSet {
  int number;
  int order;
  double low_hz;
  double high_hz;
};
constexpr FilterSet all_sets[] = {
    {1, 4, 650, 850}, {2, 4, 500, 1000}, {3, 4, 300, 3000}, {1, 8, 650, 850}, {2, 8, 500, 1000}, {3, 8, 300, 3000},
};

std::string name_of(const FilterSet& set) {
  return "filter " + std::to_string(set.number) + " order " + std::to_string(set.order);
}

BandPassFilter selected(const FilterSet& set) {
  BandPassFilter filter;
  select_filter(filter, set.number, set.order);
  return filter;
}

// The filter's gain for a sine of the given frequency around the samples' 128, from
// its own output once the start has rung out.
double gain_at(const FilterSet& set, double hz) {
  BandPassFilter filter = selected(set);
  constexpr double amplitude = 100;
  constexpr int settle = 6000;
  constexpr int measure = 4000;
  double peak = 0;
  for (int n = 0; n < settle + measure; ++n) {
    const double phase = 2 * std::numbers::pi * hz * n / design_rate_hz;
    const float y = filter_step(filter, static_cast<float>(128 + amplitude * std::sin(phase)));
    if (n >= settle) peak = std::max(peak, static_cast<double>(std::fabs(y)));
  }
  return peak / amplitude;
}

// The frequency between `inside` (gain above half power) and `outside` where the gain
// crosses half power.
double half_power_point(const FilterSet& set, double inside, double outside) {
  const double half_power = 1 / std::numbers::sqrt2;
  for (int i = 0; i < 30; ++i) {
    const double middle = (inside + outside) / 2;
    (gain_at(set, middle) >= half_power ? inside : outside) = middle;
  }
  return (inside + outside) / 2;
}

TEST(BandPassFilter, HalfPowerPointsLieAtTheLabelsFrequenciesAtTheDesignRate) {
  for (const FilterSet& set : all_sets) {
    const double centre = std::sqrt(set.low_hz * set.high_hz);
    EXPECT_NEAR(gain_at(set, centre), 1.0, 0.06) << name_of(set);
    EXPECT_NEAR(half_power_point(set, centre, 1) / set.low_hz, 1.0, 0.01) << name_of(set);
    EXPECT_NEAR(half_power_point(set, centre, design_rate_hz / 2 - 1) / set.high_hz, 1.0, 0.01) << name_of(set);
  }
}

// The largest output over the last `tail` of `samples` steps of the input.
template <typename Input>
float tail_of_output(const FilterSet& set, Input input, int samples, int tail) {
  BandPassFilter filter = selected(set);
  float largest = 0;
  for (int n = 0; n < samples; ++n) {
    const float y = filter_step(filter, input(n));
    if (n >= samples - tail) largest = std::max(largest, std::fabs(y));
  }
  return largest;
}

TEST(BandPassFilter, SilenceHalfTheRateAndAnImpulseDieAway) {
  constexpr int samples = 20000;
  constexpr int tail = 200;
  for (const FilterSet& set : all_sets) {
    EXPECT_LT(tail_of_output(
                  set, [](int) { return 128.0f; }, samples, tail),
              1e-3f)
        << name_of(set) << ", 128";
    EXPECT_LT(tail_of_output(
                  set, [](int n) { return n % 2 == 0 ? 0.0f : 255.0f; }, samples, tail),
              1e-3f)
        << name_of(set) << ", 0/255";
    // The impulse comes once the start has rung out; it rings, then dies away.
    const auto impulse = [](int n) { return n == samples / 2 ? 255.0f : 128.0f; };
    EXPECT_GT(tail_of_output(set, impulse, samples / 2 + 50, 50), 0.1f) << name_of(set) << ", impulse";
    EXPECT_LT(tail_of_output(set, impulse, samples, tail), 1e-3f) << name_of(set) << ", impulse";
  }
}

// The difference equation with each product and each partial sum rounded to single
// precision on its own, worked in double: a product of two floats is exact in double,
// and so is the float rounding of a sum of two floats formed in double.
float rounded(double value) { return static_cast<float>(value); }

std::uint32_t bits_of(float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

TEST(BandPassFilter, EveryProductAndSumIsRoundedToSinglePrecisionInOrder) {
  std::mt19937 random(20261222);
  std::uniform_int_distribution<int> byte(0, 255);
  for (const FilterSet& set : all_sets) {
    BandPassFilter filter = selected(set);
    const BandPassFilter coefficients = filter;
    std::vector<float> x(static_cast<std::size_t>(set.order) + 1, 0.0f);
    std::vector<float> y(static_cast<std::size_t>(set.order) + 1, 0.0f);
    for (int n = 0; n < 3000; ++n) {
      const float s = static_cast<float>(byte(random));
      std::rotate(x.rbegin(), x.rbegin() + 1, x.rend());
      x[0] = s;
      float feed_forward = 0;
      float feedback = 0;
      for (std::size_t i = 0; i < x.size(); ++i) {
        feed_forward = rounded(double(feed_forward) + double(rounded(double(x[i]) * double(coefficients.b[i]))));
        feedback = rounded(double(feedback) + double(rounded(double(y[i]) * double(coefficients.a[i]))));
      }
      std::rotate(y.rbegin(), y.rbegin() + 1, y.rend() - 1);
      y[1] = rounded(double(feed_forward) - double(feedback));
      const float got = filter_step(filter, s);
      ASSERT_EQ(bits_of(got), bits_of(y[1])) << name_of(set) << ", sample " << n << ": " << got << " " << y[1];
    }
  }
}

TEST(BandPassFilter, SwitchingKeepsTheHistoriesAndOrder4LeavesTheUpperOnesAlone) {
  BandPassFilter filter;
  select_filter(filter, 1, 8);
  EXPECT_EQ(filter.label, " 650-850");
  for (int n = 0; n < 50; ++n) filter_step(filter, static_cast<float>(n % 7 * 30));
  const BandPassFilter before = filter;

  select_filter(filter, 2, 4);
  EXPECT_EQ(filter.label, " 500-1000");
  EXPECT_EQ(filter.order, 4);
  EXPECT_EQ(filter.x, before.x);
  EXPECT_EQ(filter.y, before.y);

  for (int n = 0; n < 10; ++n) filter_step(filter, 200);
  for (std::size_t k = 5; k <= 8; ++k) {
    EXPECT_EQ(filter.x[k], before.x[k]) << k;
    EXPECT_EQ(filter.y[k], before.y[k]) << k;
  }
  EXPECT_EQ(filter.y[0], 0.0f);
  EXPECT_EQ(filter.a[0], 0.0f);

  // The switch rings: the kept histories give another output than fresh ones.
  BandPassFilter fresh;
  select_filter(fresh, 2, 4);
  BandPassFilter switched = before;
  select_filter(switched, 2, 4);
  EXPECT_NE(filter_step(switched, 128), filter_step(fresh, 128));
}

}  // namespace
}  // namespace scope
