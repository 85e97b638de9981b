#include "analyzer/histogram_input.h"

#include <initializer_list>

namespace analyzer {
namespace {

std::vector<int> sortedValues(const DurationList& list) {
  return {list.values.begin() + 1, list.values.begin() + 1 + list.count};
}

void fillClasses(std::array<ClassMembers, 4>& members, const AnalyzerState& state,
                 std::initializer_list<ElementClass> classes) {
  std::size_t i = 0;
  for (const ElementClass c : classes) {
    const ClassRange range = state.ranges[index(c)];
    members[i++] = ClassMembers{range.first, range.last, state.stats[index(c)].count};
  }
}

}  // namespace

HistogramInput histogramInputOf(const AnalyzerState& state) {
  using C = ElementClass;
  const bool american = state.form == morse::CodeForm::American;
  HistogramInput input;
  input.codeForm = state.form;
  input.mode = state.pass == AnalysisPass::WordReport ? HistogramMode::PerWord : HistogramMode::Overall;
  input.marks = sortedValues(state.marks);
  input.spaces = sortedValues(state.spaces);
  if (american) {
    fillClasses(input.markClasses, state, {C::Dot, C::Dash, C::LongDash, C::LongestDash});
    fillClasses(input.spaceClasses, state, {C::ElementSpace, C::ElementLongSpace, C::LetterSpace, C::WordSpace});
  } else {
    fillClasses(input.markClasses, state, {C::Dot, C::Dash});
    fillClasses(input.spaceClasses, state, {C::ElementSpace, C::LetterSpace, C::WordSpace});
  }
  input.unitMs = state.speeds.elementMs;
  input.farnsworth = state.speeds.farnsworthRatio;

  input.boundaries = state.boundaries;
  input.widths = state.widths;

  if (input.mode == HistogramMode::PerWord) {
    const auto& durations = state.recording.durations;
    input.wordElements.assign(durations.begin() + state.rangeFirst, durations.begin() + state.rangeLast + 1);
    input.title = state.title;
  }
  return input;
}

}  // namespace analyzer
