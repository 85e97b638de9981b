/*
 * Copies the analyzer state into one value that the display can draw from without the state
 * itself. Durations shift from the lists' count from 1 to plain vectors, while class ranges keep
 * their positions.
 */
#include "analyzer/histogram_input.h"

namespace analyzer {
namespace {

// Slot 0 of the list is skipped, so position p lands at index p - 1: with a count of 3, slots 1 to
// 3 become indexes 0 to 2. A count of 0 gives an empty vector.
std::vector<int> sortedValues(const DurationList& list) {
  return {list.values.begin() + 1, list.values.begin() + 1 + list.count};
}

void fillClasses(HistogramInput& input, const AnalyzerState& state) {
  // Classes the code form lacks keep the empty default range 1..0.
  for (const morse::ClassDescription& d : morse::describe(state.form).classes) {
    const ClassRange range = state.ranges[d.elementClass];
    input.classes[d.elementClass] = {range.first, range.last, state.stats[d.elementClass].count};
  }
}

}  // namespace

HistogramInput histogramInputOf(const AnalyzerState& state) {
  HistogramInput input;
  input.codeForm = state.form;
  input.mode = state.pass == AnalysisPass::WordReport ? HistogramMode::PerWord : HistogramMode::Overall;
  input.marks = sortedValues(state.marks);
  input.spaces = sortedValues(state.spaces);
  fillClasses(input, state);
  input.unitMs = state.speeds.elementMs;
  input.farnsworth = state.speeds.farnsworthRatio;

  input.boundaries = state.boundaries;
  input.widths = state.widths;

  if (input.mode == HistogramMode::PerWord) {
    const auto& durations = state.recording.durations;
    // Both ends of the range belong to the word, hence the + 1 for the exclusive end iterator.
    input.wordElements.assign(durations.begin() + state.rangeFirst, durations.begin() + state.rangeLast + 1);
    input.title = state.title;
  }
  return input;
}

}  // namespace analyzer
