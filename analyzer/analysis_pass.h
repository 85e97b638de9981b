// One analysis pass over a range of the recording: split, sort, options dialogue,
// classification, statistics, and for the overall and word report passes the report
// and the histogram display.
#pragma once

#include "analyzer/analyzer_state.h"
#include "console/console.h"

namespace analyzer {

// Positions first..last of the recording. Leaves the borders, the class statistics,
// the figures and the element width (the range's unit estimate) in `state`. Returns
// FileMenu when the user chose the file menu in the word display.
AnalysisExit runAnalysisPass(console::Console& console, AnalyzerState& state, AnalysisPass pass, int first, int last);

}  // namespace analyzer
