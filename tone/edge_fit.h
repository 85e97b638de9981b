// An edge placed by the rise (or fall) of the envelope around its crossing: a
// parabola fitted to the envelope's power over the steep middle of the ramp. Noise
// adds to the power without bias where it lifts the envelope itself, and the tone's
// power is a parabola where its amplitude is a straight line: the edge lands where
// the tone alone is at half amplitude, alike for rises and falls, with the noise on
// any one sample moving it little.
#pragma once

#include <span>

namespace tone {

// `values`: envelope samples at positions first, first + 1, ...; `crossing`: where
// they cross the middle threshold; `half_width`: samples taken on each side of it.
// Where the fitted power reaches `power_threshold`, or `crossing` when it does not
// nearby.
// The crossing of `threshold` in the given direction nearest `around`, no further
// than `reach` from it (interpolated); `around` itself when there is none.
double nearest_crossing(std::span<const double> values, double first, double around, double threshold, bool rising,
                        double reach);

double fitted_crossing(std::span<const double> values, double first, double crossing, double power_threshold,
                       double half_width);

}  // namespace tone
