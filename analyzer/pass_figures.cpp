/*
 * Turns the class averages of a pass into its unit estimate, weighting, ratios and speeds, without
 * touching any shared state. An average of 0 stands for a class that did not occur, and both
 * functions choose their fallbacks by that test. The unit estimate comes first, since
 * computePassFigures takes it as a divisor.
 */
#include "analyzer/pass_figures.h"

#include "morse/timing_model.h"

namespace analyzer {

float passUnitEstimate(const ClassStats& dot, const ClassStats& elementSpace, UnitFallback fallback,
                       float savedUnitEstimate) {
  // A missing class would drag the mean down: dots averaging 60 with no element spaces would give
  // 30, half the real width.
  if (fallback == UnitFallback::SavedEstimate && (dot.average == 0 || elementSpace.average == 0)) {
    return savedUnitEstimate;
  }
  return morse::unitEstimate(dot.average, elementSpace.average);
}

PassFigures computePassFigures(morse::CodeForm form, const PerClass<ClassStats>& stats, float unitMs,
                               double msPerUnitAt1Wpm, float savedElementLongSpaceAverage) {
  using morse::quotientOrZero;
  using C = ElementClass;
  morse::ClassAverages a;
  for (const morse::ClassDescription& d : morse::describe(form).classes)
    a[d.elementClass] = stats[d.elementClass].average;
  const bool hasElementLongSpace = morse::hasClass(form, C::ElementLongSpace);
  // Fills only the local copy, so the speeds can use the saved value while the class's own ratio
  // below still shows 0.
  if (hasElementLongSpace && a[C::ElementLongSpace] == 0) a[C::ElementLongSpace] = savedElementLongSpaceAverage;
  const float u = unitMs;

  PassFigures f;
  f.unitEstimate = u;
  f.dotSpeed = morse::dotSpeed(u);
  f.dotWeighting = quotientOrZero(a[C::Dot], u);
  // A dot average of 54 on a unit of 60 gives a weighting of 0.9 and 10 percent; 66 gives 1.1 and
  // -10. Without the test, missing dots would show as 100 percent.
  f.weightingPercent = f.dotWeighting == 0 ? 0 : 100 * (1 - f.dotWeighting);

  auto ratio = [u](float value, float reference) {
    return ClassRatio{quotientOrZero(value, reference), quotientOrZero(value, u)};
  };
  f.dashToDot = ratio(a[C::Dash], a[C::Dot]);
  f.dashElementToDotElement = quotientOrZero(a[C::ElementSpace] + a[C::Dash], a[C::ElementSpace] + a[C::Dot]);
  f.letterToElementSpace = ratio(a[C::LetterSpace], a[C::ElementSpace]);
  f.wordToElementSpace = ratio(a[C::WordSpace], a[C::ElementSpace]);
  // The class's own average, without the saved element long space.
  f.longDashToDot = ratio(stats[C::LongDash].average, a[C::Dot]);
  f.longestDashToDot = ratio(stats[C::LongestDash].average, a[C::Dot]);
  f.elementLongToElementSpace = ratio(stats[C::ElementLongSpace].average, a[C::ElementSpace]);

  const bool charactersMeasured = a[C::Dot] != 0 && a[C::ElementSpace] != 0 && a[C::Dash] != 0;
  // When a class is missing, the speed comes from the unit alone: 1200 ms at 1 WPM over a unit of
  // 60 gives 20 WPM.
  f.characterSpeed =
      charactersMeasured ? morse::characterSpeed(a, form, msPerUnitAt1Wpm) : quotientOrZero(msPerUnitAt1Wpm, u);
  // Tests the average after the substitution above, so a saved element long space is enough for a
  // word speed.
  const bool wordMeasured =
      charactersMeasured && a[C::LetterSpace] != 0 && (!hasElementLongSpace || a[C::ElementLongSpace] != 0);
  f.wordSpeed = wordMeasured ? morse::wordSpeed(a, form) : 0;
  return f;
}

}  // namespace analyzer
