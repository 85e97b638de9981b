#include "console/integer_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "console/console_error.h"

namespace {

using namespace console;

constexpr double nan_value = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr int no_error = 0;

// The result of a call, or the number of the error it raised.
struct Outcome {
  double value = 0;
  int error = no_error;
};

Outcome outcome_of(const std::function<double()>& call) {
  try {
    return {call(), no_error};
  } catch (const ConsoleError& e) {
    return {0, e.number()};
  }
}

void expect_outcome(const Outcome& actual, double value, int error, const std::string& what) {
  EXPECT_EQ(actual.error, error) << what;
  if (error == no_error) {
    EXPECT_EQ(actual.value, value) << what;
  }
}

TEST(IntegerMath, ToIntegerRoundsHalvesToEvenWithinSixteenBits) {
  const struct {
    double x;
    double value;
    int error;
  } cases[] = {
      {2.5, 2, no_error},
      {3.5, 4, no_error},
      {-2.5, -2, no_error},
      {-3.5, -4, no_error},
      {0.5, 0, no_error},
      {-0.5, 0, no_error},
      {1.5, 2, no_error},
      {2.4999999, 2, no_error},
      {2.5000001, 3, no_error},
      {-0.4, 0, no_error},
      {32767.4, 32767, no_error},
      {-32768.5, -32768, no_error},
      {32767.5, 0, error::overflow},
      {32768, 0, error::overflow},
      {-32768.6, 0, error::overflow},
      {nan_value, 0, error::overflow},
      {infinity, 0, error::overflow},
      {-infinity, 0, error::overflow},
  };
  for (const auto& c : cases) {
    expect_outcome(outcome_of([&] { return to_integer(c.x); }), c.value, c.error, "to_integer " + std::to_string(c.x));
  }
}

TEST(IntegerMath, ToLongRoundsHalvesToEvenWithinThirtyTwoBits) {
  const struct {
    double x;
    double value;
    int error;
  } cases[] = {
      {2.5, 2, no_error},
      {-70000.5, -70000, no_error},
      {2147483647.4, 2147483647, no_error},
      {-2147483648.5, -2147483648.0, no_error},
      {2147483647.5, 0, error::overflow},
      {-2147483649.0, 0, error::overflow},
      {1e300, 0, error::overflow},
      {nan_value, 0, error::overflow},
  };
  for (const auto& c : cases) {
    expect_outcome(outcome_of([&] { return static_cast<double>(to_long(c.x)); }), c.value, c.error,
                   "to_long " + std::to_string(c.x));
  }
}

TEST(IntegerMath, FloorOf) {
  EXPECT_EQ(floor_of(-2.5), -3);
  EXPECT_EQ(floor_of(2.5), 2);
  EXPECT_EQ(floor_of(-3), -3);
  EXPECT_EQ(floor_of(0.999999), 0);
}

TEST(IntegerMath, IntDivRoundsOperandsAndTruncatesTheQuotient) {
  const struct {
    double a, b;
    double value;
    int error;
  } cases[] = {
      {7, 2, 3, no_error},
      {-7, 2, -3, no_error},
      {7, -2, -3, no_error},
      {7.5, 2, 4, no_error},    // 8 \ 2
      {6.5, 2.5, 3, no_error},  // 6 \ 2
      {1, 3, 0, no_error},
      {5, 0, 0, error::division_by_zero},
      {5, 0.4, 0, error::division_by_zero},  // the divisor rounds to 0
      {1e10, 1, 0, error::overflow},
      {-2147483648.0, -1, 0, error::overflow},
  };
  for (const auto& c : cases) {
    expect_outcome(outcome_of([&] { return int_div(c.a, c.b); }), c.value, c.error,
                   "int_div " + std::to_string(c.a) + " " + std::to_string(c.b));
  }
}

TEST(IntegerMath, ModOfKeepsTheSignOfTheDividend) {
  const struct {
    double a, b;
    double value;
    int error;
  } cases[] = {
      {7, 3, 1, no_error},
      {-7, 3, -1, no_error},
      {7, -3, 1, no_error},
      {5.5, 2, 1.5, no_error},
      {-5.5, 2, -1.5, no_error},
      {0.75, 0.5, 0.25, no_error},
      {1, 0, 0, error::division_by_zero},
      {0, 0, 0, error::division_by_zero},
  };
  for (const auto& c : cases) {
    expect_outcome(outcome_of([&] { return mod_of(c.a, c.b); }), c.value, c.error,
                   "mod_of " + std::to_string(c.a) + " " + std::to_string(c.b));
  }
}

}  // namespace
