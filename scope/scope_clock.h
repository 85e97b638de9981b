// Durations measured on the 18.2 Hz clock of the time of day.
#pragma once

#include "console/console.h"
#include "console/port_map.h"

namespace scope {

// One tick of the clock, the resolution of every measured time.
inline constexpr float tick_seconds = 65536.0f / console::pit_input_hz;

// The seconds since `start` (a seconds_since_midnight reading); across midnight the
// clock starts again from 0, which the difference corrects.
float seconds_since(console::Console& console, float start);

}  // namespace scope
