#include "console/integer_math.h"

#include <cmath>
#include <cstdint>

#include "console/console_error.h"

namespace console {

namespace {

// Nearest integer with an exact half going to the even neighbour; error 6 when the
// result falls outside [low, high] (NaN included).
double round_half_even_checked(double x, double low, double high) {
  const double below = std::floor(x);
  // Exact for every finite double: x and its floor share their leading bits.
  const double fraction = x - below;
  double rounded = below;
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0.0)) rounded = below + 1.0;
  if (!(rounded >= low && rounded <= high)) throw ConsoleError(error::overflow);
  return rounded;
}

}  // namespace

int to_integer(double x) { return static_cast<int>(round_half_even_checked(x, INT16_MIN, INT16_MAX)); }

long to_long(double x) { return static_cast<long>(round_half_even_checked(x, INT32_MIN, INT32_MAX)); }

double floor_of(double x) { return std::floor(x); }

int int_div(double a, double b) {
  const long dividend = to_long(a);
  const long divisor = to_long(b);
  if (divisor == 0) throw ConsoleError(error::division_by_zero);
  const long quotient = dividend / divisor;
  // Only INT32_MIN divided by -1 leaves the 32-bit range.
  if (quotient > INT32_MAX) throw ConsoleError(error::overflow);
  return static_cast<int>(quotient);
}

double mod_of(double a, double b) {
  if (b == 0) throw ConsoleError(error::division_by_zero);
  return std::fmod(a, b);
}

}  // namespace console
