// Plotting a trace value that may lie far off the screen.
#pragma once

#include <algorithm>

#include "console/console.h"

namespace scope {

// Plots (column, y) where y is on the screen; a y far beyond it (a large multiplier)
// is not drawn and, unlike a plot there, is no overflow.
inline void plot_trace_point(console::Console& console, int column, float y) {
  constexpr float just_above = -1;
  constexpr float just_below = 480;
  console.plot(static_cast<float>(column), std::clamp(y, just_above, just_below));
}

}  // namespace scope
