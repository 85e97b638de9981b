// Marrowby: the plain microphone oscilloscope. Each pixel column shows the mean of a
// group of samples, or of their magnitudes, sweeping the screen in eight traces until
// Esc, which is looked for after every column.
#pragma once

#include "console/console.h"
#include "scope/marrowby_column.h"

namespace scope {

struct MarrowbySettings {
  int vert = 3;         // vertical multiplier
  int group_size = 10;  // samples per column, the trace time multiplier
  Detector detector = Detector::Absolute;
};

// A reply made whole the way the questions do it, halves up: 2.5 gives 3.
int whole_reply(float reply);

// The three questions, each with its default.
MarrowbySettings ask_settings(console::Console& console);

void run_marrowby(console::Console& console);

}  // namespace scope
