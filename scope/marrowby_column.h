// One pixel column of Marrowby's trace: a group of samples summed and reduced to the
// distance of the trace point from the zero line.
#pragma once

#include "console/console.h"
#include "scope/sound_blaster.h"

namespace scope {

// The plain detector draws the waveform's mean, the absolute one the mean of its
// magnitude (an envelope: a keyed tone stands as a raised bar).
enum class Detector { Plain, Absolute };

// vert × (128 − s), positive below silence, held in 16 bits. A multiplier above 255
// can carry the product beyond them; it then stops at ±32767 (a point far off the
// trace) instead of overflowing, and its magnitude still fits.
int sample_value(int vert, int sample);

// Takes `group_size` samples (none for a size below 1) and sums their values, their
// magnitudes for the absolute detector.
long sum_of_group(console::Console& console, const SoundBlaster& card, int group_size, int vert, Detector detector);

// The mean of the group, rounded (halves to even), 0 for a group of no samples; drawn
// upwards (negated) for the absolute detector.
int column_value(long total, int group_size, Detector detector);

}  // namespace scope
