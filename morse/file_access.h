// Helpers for the one text file that the console keeps open at a time.
#pragma once

#include "console/console.h"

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

}  // namespace morse
