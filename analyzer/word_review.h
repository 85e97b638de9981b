// The word-by-word review after the overall pass: each word is decoded, measured
// alone by a preparation pass, decoded again with its own element width, and
// reported; the user may go through the same word again.
#pragma once

#include "analyzer/analyzer_state.h"
#include "console/console.h"

namespace analyzer {

// Spaces of the whole recording longer than the Farnsworth word space boundary at
// the element width of the moment.
int countWords(const AnalyzerState& state);

// Position of the last space longer than the Farnsworth letter space boundary, or 0.
int walkEnd(const AnalyzerState& state);

// Runs with the element width equal to the saved unit estimate. Returns FileMenu as
// soon as the user chose the file menu in a word display.
AnalysisExit reviewWords(console::Console& console, AnalyzerState& state);

}  // namespace analyzer
