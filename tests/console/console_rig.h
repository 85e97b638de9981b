// A console over a fresh PC on a scratch disk and the scripted host.
#pragma once

#include <cstdint>
#include <string>

#include "console/console.h"
#include "console/console_error.h"
#include "pc/pc.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/script_host.h"

namespace console::testing {

using test_support::ScratchDirectory;
using test_support::ScriptHost;
using test_support::typed;

struct ConsoleRig {
  ScratchDirectory disk;
  ScriptHost host;
  pc::Pc machine{host, pc::PcConfig{disk.path(), 0.0, 1234567}};
  Console console{machine};

  // One row of the text grid, trailing blanks trimmed.
  std::string row(int r) const {
    std::string text;
    for (int c = 1; c <= pc::text_columns; ++c) text += static_cast<char>(machine.screen().cell(r, c).character);
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
  std::uint8_t pixel(int x, int y) const {
    return machine.screen().pixels[static_cast<std::size_t>(y * pc::graphics_width + x)];
  }
};

// The number of a ConsoleError that `action` throws, or 0.
template <typename Action>
int error_number(Action action) {
  try {
    action();
  } catch (const ConsoleError& e) {
    return e.number();
  }
  return 0;
}

}  // namespace console::testing
