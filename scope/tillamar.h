// Tillamar: the filtered microphone scope. Every sample passes through the selected
// band-pass filter and is plotted, sweeping the screen in eight traces, with F1..F9
// changing the settings while it runs and Esc ending it at the end of a sweep.
#pragma once

#include "console/console.h"

namespace scope {

void run_tillamar(console::Console& console);

}  // namespace scope
