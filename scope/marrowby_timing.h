// Marrowby's timing line: how long the last sweep took, and the time per sample and
// the highest frequency it can show, from the calibration at start.
#pragma once

#include "console/console.h"

namespace scope {

// The samples the calibration at start takes and times.
inline constexpr int calibration_samples = 10000;

// The time of the calibration's samples as the timing line uses it: a calibration
// that ended within the clock tick it started in took less than one tick, so it
// counts as one tick, and the line shows the bounds (the sample time at most, the
// frequency at least) instead of a division by zero.
float calibrated_seconds(float measured_seconds);

// Prints the line on row 28 and ends it.
void print_timing_line(console::Console& console, float sweep_seconds, float calibration_seconds);

}  // namespace scope
