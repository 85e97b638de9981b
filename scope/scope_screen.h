// What the two scopes' screens share: sweeps of 640 columns, one trace every 50 pixels
// down the screen, Esc to end, and the lines of their start-up texts.
#pragma once

#include <string_view>

#include "console/console.h"

namespace scope {

inline constexpr int sweep_columns = 640;
inline constexpr int trace_spacing = 50;
inline constexpr std::string_view esc_key = "\x1b";

inline void print_line(console::Console& console, std::string_view text) {
  console.print_text(text);
  console.new_line();
}

}  // namespace scope
