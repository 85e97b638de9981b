// The scale dialogue after a word's histograms, and the way back to the file menu.
#pragma once

#include "analyzer/histogram_display.h"
#include "console/console.h"

namespace analyzer {

// Asks "CHANGE SCALE" (redrawing with the entered R and V until declined), then
// "RETURN TO FILE MENU". The scale holds for this display only.
DisplayExit askDisplayOptions(console::Console& console, const HistogramInput& input, DisplayScale& scale);

}  // namespace analyzer
