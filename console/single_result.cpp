#include "console/single_result.h"

#include <cmath>
#include <limits>

#include "console/console_error.h"

namespace console {

float single_result(double x) {
  // Values up to half a step above the largest single still round down to it; from
  // there on rounding gives an infinity.
  constexpr double limit = std::numeric_limits<float>::max() + 0x1p103;
  if (!(std::fabs(x) < limit)) throw ConsoleError(error::overflow);
  return static_cast<float>(x);
}

}  // namespace console
