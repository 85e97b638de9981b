/*
 * Runs one pass over a slice of the recording, using `AnalyzerState` as both input and result.
 * Durations go into the mark and space lists, both are sorted, and the options dialogue then picks
 * the classification method. Borders become class ranges, ranges become statistics, and the
 * averages of dots and element spaces yield a new element width. That width feeds back into the
 * length method, so the order of these steps matters. Word preparation stops once the figures are
 * known; the other passes go on to the report and the histograms.
 */
#include "analyzer/analysis_pass.h"

#include <span>
#include <vector>

#include "analyzer/histogram_display.h"
#include "analyzer/histogram_input.h"
#include "analyzer/options_dialogue.h"
#include "analyzer/statistics_report.h"
#include "console/prompt.h"

namespace analyzer {
namespace {

using console::Console;

// Both ends are inclusive, so 3..5 yields three durations. An empty range returns early because a
// negative length would turn into a huge unsigned one.
std::span<const std::int16_t> rangeOf(const morse::Recording& recording, int first, int last) {
  if (last < first) return {};
  return std::span<const std::int16_t>(recording.durations)
      .subspan(static_cast<std::size_t>(first), static_cast<std::size_t>(last - first + 1));
}

// Keldrin keeps the first three gaps of each list, Varnost every gap it finds.
void classifyByGap(AnalyzerState& state) {
  const bool american = state.form == morse::CodeForm::American;
  state.markBorders =
      gapBorders(state.marks, state.options.markDifferenceRatio, american ? GapRule::FirstThree : GapRule::AllFound);
  // Spaces get one more border past the end. With a single gap, the longest class then starts
  // beyond the list and comes out empty.
  state.spaceBorders = gapBorders(state.spaces, state.options.spaceDifferenceRatio,
                                  american ? GapRule::FirstThree : GapRule::AllFoundClosed);
}

// The limits in ms between the classes of one kind, from the shortest.
std::vector<float> lengthLimits(const AnalyzerState& state, std::span<const morse::ClassDescription> scale) {
  // Each limit is the lower edge of a class, so the shortest class is skipped and n classes yield
  // n - 1 limits.
  std::vector<float> limits;
  for (const morse::ClassDescription& d : scale.subspan(1)) {
    limits.push_back(
        morse::boundaryMs(morse::classLimit(state.boundaries, state.form, d.elementClass), state.speeds.elementMs));
  }
  return limits;
}

// The limits scale with `state.speeds.elementMs` as it stands on entry, which is why a second call
// after a new width can move the borders.
void classifyByLength(AnalyzerState& state) {
  const std::vector<float> marks = lengthLimits(state, morse::marksOf(state.form));
  const std::vector<float> spaces = lengthLimits(state, morse::spacesOf(state.form));
  state.markBorders = lengthBorders(state.marks, marks);
  state.spaceBorders = lengthBorders(state.spaces, spaces);
}

const DurationList& listOf(const AnalyzerState& state, ElementClass c) {
  return isMark(c) ? state.marks : state.spaces;
}

// Needs `state.ranges` filled from the current borders, since both the time list and the
// statistics read the class's slice through it.
void measureClass(Console& console, AnalyzerState& state, const morse::ClassDescription& described) {
  const ElementClass c = described.elementClass;
  const ClassRange range = state.ranges[c];
  if (state.options.printTimes) printTimeList(console, listOf(state, c), range, described.timeList);
  state.stats[c] = computeClassStats(listOf(state, c), range);
}

bool isUnitClass(ElementClass c) { return c == ElementClass::Dot || c == ElementClass::ElementSpace; }

// Classification, the border report and the two classes the element width comes
// from; the width becomes their unit estimate.
void classifyAndMeasureUnit(Console& console, AnalyzerState& state, bool gap) {
  if (gap) {
    classifyByGap(state);
  } else {
    classifyByLength(state);
  }
  state.ranges = classRanges(state.form, state.markBorders, state.marks.count, state.spaceBorders, state.spaces.count);
  if (state.options.printTimes) printBorderReport(console, state);
  for (const morse::ClassDescription& d : morse::describe(state.form).classes) {
    if (isUnitClass(d.elementClass)) measureClass(console, state, d);
  }
  // Overwrites the width that classifyByLength has just used. The saved estimate of the overall
  // pass is offered as a fallback only when the answer is "L".
  state.speeds.elementMs = passUnitEstimate(
      state.stats[ElementClass::Dot], state.stats[ElementClass::ElementSpace],
      refinesElementWidth(state.options) ? UnitFallback::SavedEstimate : UnitFallback::None, state.savedUnitEstimate);
}

}  // namespace

AnalysisExit runAnalysisPass(Console& console, AnalyzerState& state, AnalysisPass pass, int first, int last) {
  state.pass = pass;
  state.rangeFirst = first;
  state.rangeLast = last;
  // Cleared before the dialogue so that a request for time lists doesn't carry over from the
  // previous pass; the other options are kept.
  state.options.printTimes = false;
  splitDurations(rangeOf(state.recording, first, last), state.marks, state.spaces);
  if (pass != AnalysisPass::WordPreparation) {
    console.new_line();
    console.print_text("SORTING MARK AND SPACE ARRAY");
    console.new_line();
  }
  // Both ways of finding borders compare neighbours or take the first match, so they need
  // ascending lists.
  sortDurations(state.marks);
  sortDurations(state.spaces);
  runOptionsDialogue(console, state, pass);

  // Classes the code form lacks are not measured below, and would otherwise keep old values.
  state.stats = {};
  const bool gap = usesGapMethod(state.options);
  classifyAndMeasureUnit(console, state, gap);
  // The length method classifies once more with the width it has just measured.
  if (!gap && refinesElementWidth(state.options)) classifyAndMeasureUnit(console, state, gap);
  // The remaining classes wait for the final borders, so a second classification doesn't measure
  // or list them twice.
  for (const morse::ClassDescription& d : morse::describe(state.form).classes) {
    if (!isUnitClass(d.elementClass)) measureClass(console, state, d);
  }
  if (state.options.printTimes) console::wait_for_enter(console);
  state.figures = computePassFigures(state.form, state.stats, state.speeds.elementMs, state.units.msPerUnitAt1Wpm,
                                     state.savedElementLongSpaceAverage);
  if (state.passObserver) state.passObserver(state, PassMoment::Figures);
  if (pass == AnalysisPass::WordPreparation) return AnalysisExit::Finished;

  printStatisticsReport(console, state);
  const DisplayExit exit = showHistograms(console, histogramInputOf(state), [&state] {
    if (state.passObserver) state.passObserver(state, PassMoment::Drawn);
  });
  return exit == DisplayExit::FileMenu ? AnalysisExit::FileMenu : AnalysisExit::Finished;
}

}  // namespace analyzer
