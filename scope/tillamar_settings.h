// What the filtered scope's function keys change: the vertical multiplier, the
// samples per column, the delay after each sample, the filter and its order, with a
// sweep and a delay kept for each order.
#pragma once

#include "scope/band_pass_filter.h"

namespace console {
class Console;
}

namespace scope {

struct TillamarSettings {
  int vert = 1;
  int sweep = 1;
  int sample_delay = 1;
  float filter_number = 2;
  BandPassFilter filter;
  // The presets of each order; F9 stores the current pair and loads the other.
  float sweep_4 = 1;
  float delay_4 = 1;
  float sweep_8 = 1;
  float delay_8 = 1;
};

// The six numbers of PRESET.DTA (vert, sweep and delay of order 4, an unused vert,
// sweep and delay of order 8), with filter 2 of order 4 selected. Error 53 without
// the file, 62 when it holds fewer numbers.
TillamarSettings read_presets(console::Console& console);

// F1..F9 on the settings (F1/F2 vert, F3/F4 sweep, F5/F6 delay, F7/F8 filter, F9
// order); any other key changes nothing.
void apply_function_key(TillamarSettings& settings, int n);

}  // namespace scope
