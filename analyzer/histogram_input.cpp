/*
 * Copies what the last pass left in the analyzer state into a self-contained input for the
 * histogram display, turning lists counted from position 1 into vectors counted from 0.
 */
#include "analyzer/histogram_input.h"

#include "analyzer/class_labels.h"

namespace analyzer {
namespace {

// Slot 0 of the list is skipped: with a count of 3, slots 1 to 3 are copied and position 1 lands
// at index 0.
std::vector<int> sortedValues(const DurationList& list) {
  return {list.values.begin() + 1, list.values.begin() + 1 + list.count};
}

// The classes of the code form in its order, marks and spaces each from the shortest.
void fillClasses(HistogramInput& input, const AnalyzerState& state) {
  // Marks and spaces fill separate arrays, so each has its own counter; slots the code form does
  // not use stay empty.
  std::size_t marks = 0;
  std::size_t spaces = 0;
  for (const ClassLabels& labels : classesOf(state.form)) {
    const ElementClass c = labels.elementClass;
    const ClassRange range = state.ranges[index(c)];
    const ClassMembers members{range.first, range.last, state.stats[index(c)].count};
    if (isMark(c)) {
      input.markClasses[marks++] = members;
    } else {
      input.spaceClasses[spaces++] = members;
    }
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
    // Recording positions index the vector directly, and the + 1 keeps the closing space:
    // positions 5 to 9 give five elements.
    input.wordElements.assign(durations.begin() + state.rangeFirst, durations.begin() + state.rangeLast + 1);
    input.title = state.title;
  }
  return input;
}

}  // namespace analyzer
