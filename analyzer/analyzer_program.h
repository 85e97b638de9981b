// The analyzer program: banner, file menu, name prompt, loading, the analysis of
// each recording, and the error trap around all of it.
#pragma once

#include "analyzer/analyzer_state.h"
#include "console/console.h"
#include "morse/code_form.h"

namespace analyzer {

// Loads the code table of the code form.
void prepareAnalyzer(AnalyzerState& state, morse::CodeForm form);

// Loads the recording named by the file name last entered and creates its mark and
// space lists.
void loadNamedRecording(console::Console& console, AnalyzerState& state);

// What every loaded recording starts with: the options reset, the settings read, the
// timing model derived and the recorded speeds taken.
void startRecordingAnalysis(console::Console& console, AnalyzerState& state);

// The start above, the overall pass, then the word review. Returns FileMenu when the
// user left for the file menu from a word display.
AnalysisExit analyseRecording(console::Console& console, AnalyzerState& state);

// A wrong file name (53, 64, 76) is reported and returns, to go on at the name
// prompt; any other error ends the program.
void handleAnalyzerError(console::Console& console, AnalyzerState& state, int number);

// Runs until QUIT or EXIT at the name prompt, or a fatal error.
[[noreturn]] void runAnalyzer(console::Console& console, morse::CodeForm form);

}  // namespace analyzer
