// The filtered scope's three status rows: the settings, the key legend, and the time
// and sampling rate of the last complete sweep with the filter in use.
#pragma once

#include "console/console.h"
#include "scope/tillamar_settings.h"

namespace scope {

struct SweepTiming {
  float sample_count = 0;   // samples of the sweep in progress
  float sweep_seconds = 0;  // the last complete sweep
  bool swept = false;       // a sweep has completed: there is a rate to show
};

// Redraws rows 1 to 3 and puts the cursor back where it was.
void draw_status_line(console::Console& console, const TillamarSettings& settings, const SweepTiming& timing);

}  // namespace scope
