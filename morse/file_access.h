// Helpers for the one text file that the console keeps open at a time.
#pragma once

#include <cmath>

#include "console/console.h"
#include "console/console_error.h"

namespace morse {

// Runs `body` on the file just opened and closes it afterwards, also when `body`
// raises an error, so that a failed read never leaves the file open.
template <typename Body>
auto withOpenFile(console::Console& console, Body body) {
  try {
    auto result = body();
    console.close_file();
    return result;
  } catch (...) {
    console.close_file();
    throw;
  }
}

// The next number of the input file; a number too large for single precision
// raises overflow (6) instead of becoming infinite.
inline float readFiniteNumber(console::Console& console) {
  const float x = console.read_number();
  if (!std::isfinite(x)) throw console::ConsoleError(console::error::overflow);
  return x;
}

}  // namespace morse
