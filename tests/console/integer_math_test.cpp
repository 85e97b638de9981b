/*
 * Checks the conversions to whole numbers and the two division functions against tables of calls.
 * The CALL macro turns an expression into its own text and a function that evaluates it, and
 * expect_cases runs each function and compares the value or the error number. Evaluation waits
 * until that loop, so an error raised by one row is caught there and the rows after it still run.
 */
#include "console/integer_math.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "console/console_error.h"

namespace {

using namespace console;

constexpr double nan_value = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();
// Marks a row that must return a value. No row can therefore expect an error numbered 0.
constexpr int no_error = 0;

// One call and what it must give: a value, or the number of the error it raises.
struct Case {
  const char* name;
  std::function<double()> call;
  double value;
  int error;
};

// A call that returns where an error was due fails on the error check, which prints the value it
// gave. A ConsoleError where a value was due fails in the handler, because its number is compared
// with no_error.
void expect_cases(const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    try {
      const double value = c.call();
      EXPECT_EQ(c.error, no_error) << c.name << " gave " << value;
      // The value column of an error row is only a filler, so it is not compared.
      if (c.error == no_error) {
        EXPECT_EQ(value, c.value) << c.name;
      }
    } catch (const ConsoleError& e) {
      EXPECT_EQ(e.number(), c.error) << c.name;
    }
  }
}

// Fills the first two fields of a Case. The lambda captures nothing, so the expression may use
// constants of this namespace but no local variables.
#define CALL(expression) #expression, [] { return static_cast<double>(expression); }

// The range is tested after rounding: 32767.4 becomes 32767 and fits, while 32767.5 becomes 32768
// and overflows. At the other end -32768.5 goes to the even -32768 and fits, but -32768.6 does
// not. NaN and the infinities count as overflow.
TEST(IntegerMath, ConversionsRoundHalvesToEvenWithinTheirRange) {
  expect_cases({
      {CALL(to_integer(2.5)), 2, no_error},
      {CALL(to_integer(3.5)), 4, no_error},
      {CALL(to_integer(-2.5)), -2, no_error},
      {CALL(to_integer(-3.5)), -4, no_error},
      {CALL(to_integer(0.5)), 0, no_error},
      {CALL(to_integer(-0.5)), 0, no_error},
      {CALL(to_integer(1.5)), 2, no_error},
      {CALL(to_integer(2.4999999)), 2, no_error},
      {CALL(to_integer(2.5000001)), 3, no_error},
      {CALL(to_integer(-0.4)), 0, no_error},
      {CALL(to_integer(32767.4)), 32767, no_error},
      {CALL(to_integer(-32768.5)), -32768, no_error},
      {CALL(to_integer(32767.5)), 0, error::overflow},
      {CALL(to_integer(32768)), 0, error::overflow},
      {CALL(to_integer(-32768.6)), 0, error::overflow},
      {CALL(to_integer(nan_value)), 0, error::overflow},
      {CALL(to_integer(infinity)), 0, error::overflow},
      {CALL(to_integer(-infinity)), 0, error::overflow},
      {CALL(to_long(2.5)), 2, no_error},
      {CALL(to_long(-70000.5)), -70000, no_error},
      {CALL(to_long(2147483647.4)), 2147483647, no_error},
      {CALL(to_long(-2147483648.5)), -2147483648.0, no_error},
      {CALL(to_long(2147483647.5)), 0, error::overflow},
      {CALL(to_long(-2147483649.0)), 0, error::overflow},
      {CALL(to_long(1e300)), 0, error::overflow},
      {CALL(to_long(nan_value)), 0, error::overflow},
      {CALL(floor_of(-2.5)), -3, no_error},
      {CALL(floor_of(2.5)), 2, no_error},
      {CALL(floor_of(-3)), -3, no_error},
  });
}

// int_div rounds both operands first and then cuts the quotient toward zero, so -7 by 2 gives -3.
// mod_of keeps fractions and takes the sign of the dividend. Dividing -2147483648 by -1 overflows
// because the largest long is 2147483647.
TEST(IntegerMath, DivisionAndRemainder) {
  expect_cases({
      {CALL(int_div(7, 2)), 3, no_error},
      {CALL(int_div(-7, 2)), -3, no_error},
      {CALL(int_div(7, -2)), -3, no_error},
      {CALL(int_div(7.5, 2)), 4, no_error},    // 8 \ 2
      {CALL(int_div(6.5, 2.5)), 3, no_error},  // 6 \ 2
      {CALL(int_div(1, 3)), 0, no_error},
      {CALL(int_div(5, 0)), 0, error::division_by_zero},
      {CALL(int_div(5, 0.4)), 0, error::division_by_zero},  // the divisor rounds to 0
      {CALL(int_div(1e10, 1)), 0, error::overflow},
      {CALL(int_div(-2147483648.0, -1)), 0, error::overflow},
      {CALL(mod_of(7, 3)), 1, no_error},
      {CALL(mod_of(-7, 3)), -1, no_error},
      {CALL(mod_of(7, -3)), 1, no_error},
      {CALL(mod_of(5.5, 2)), 1.5, no_error},
      {CALL(mod_of(-5.5, 2)), -1.5, no_error},
      {CALL(mod_of(0.75, 0.5)), 0.25, no_error},
      {CALL(mod_of(1, 0)), 0, error::division_by_zero},
      {CALL(mod_of(0, 0)), 0, error::division_by_zero},
  });
}

}  // namespace
