// The options dialogue of an analysis pass: time lists, separation method, ratios,
// speeds, element width and the boundaries, each with its current value as default.
#pragma once

#include "analyzer/analyzer_state.h"
#include "console/console.h"

namespace analyzer {

// Overall passes always run it, with the speed questions; a word preparation pass
// only when the user asks for it; a word report pass never. Without the dialogue the
// options, speeds and boundaries of the previous pass stay in force.
void runOptionsDialogue(console::Console& console, AnalyzerState& state, AnalysisPass pass);

}  // namespace analyzer
