/*
 * Replaces the recording data with fresh defaults; settings, options and saved averages stay.
 */
#include "analyzer/analyzer_state.h"

namespace analyzer {

void releaseRecording(AnalyzerState& state) {
  state.recording = morse::Recording{};
  state.marks = DurationList{};
  state.spaces = DurationList{};
}

}  // namespace analyzer
