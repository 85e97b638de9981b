/*
 * Subtracts two clock readings, for spans shorter than a day.
 */
#include "scope/scope_clock.h"

namespace scope {

float seconds_since(console::Console& console, float start) {
  constexpr float seconds_per_day = 86400;
  float passed = console.seconds_since_midnight() - start;
  // From 86399 to 1: -86398 + 86400 = 2.
  if (passed < 0) passed += seconds_per_day;
  return passed;
}

}  // namespace scope
