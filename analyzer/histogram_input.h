// The histogram display's view of what the last pass left in the analyzer state.
#pragma once

#include "analyzer/analyzer_state.h"
#include "analyzer/histogram_display.h"

namespace analyzer {

// Overall passes give the overall display; word report passes the word display
// with the word's elements and its title.
HistogramInput histogramInputOf(const AnalyzerState& state);

}  // namespace analyzer
