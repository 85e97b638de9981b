/*
 * Turns the class averages of a pass into its unit estimate, ratios and speeds. The unit estimate
 * is worked out first and handed to the figures as their common divisor. An average of 0 stands
 * for a missing class, and it carries through the divisions as 0 instead of failing.
 */
#include "analyzer/pass_figures.h"

#include "morse/timing_model.h"

namespace analyzer {

// Averages of 60 and 50 ms give 55. Without refining, a missing class still enters the mean as 0.
float passUnitEstimate(const ClassStats& dot, const ClassStats& elementSpace, bool refining, float savedUnitEstimate) {
  if (refining && (dot.average == 0 || elementSpace.average == 0)) return savedUnitEstimate;
  return morse::unitEstimate(dot.average, elementSpace.average);
}

PassFigures computePassFigures(morse::CodeForm form, const PerClass<ClassStats>& stats, float unitMs,
                               double msPerUnitAt1Wpm, float savedElementLongSpaceAverage) {
  using morse::quotientOrZero;
  auto average = [&stats](ElementClass c) { return stats[index(c)].average; };
  const bool american = form == morse::CodeForm::American;
  morse::ClassAverages a;
  a.dot = average(ElementClass::Dot);
  a.dash = average(ElementClass::Dash);
  a.elementSpace = average(ElementClass::ElementSpace);
  a.letterSpace = average(ElementClass::LetterSpace);
  a.wordSpace = average(ElementClass::WordSpace);
  if (american) {
    a.elementLongSpace = average(ElementClass::ElementLongSpace);
    // The saved average goes into the speed calculation alone; the ratio further down reads the
    // measured average, so it stays 0 for a range without this class.
    if (a.elementLongSpace == 0) a.elementLongSpace = savedElementLongSpaceAverage;
  }
  const float u = unitMs;

  PassFigures f;
  f.unitEstimate = u;
  f.dotSpeed = morse::dotSpeed(u);
  f.dotWeighting = quotientOrZero(a.dot, u);
  // A dot of 66 ms on a unit of 60 has weighting 1.1 and gives -10. Without the test for 0, a
  // missing dot would show as 100 percent.
  f.weightingPercent = f.dotWeighting == 0 ? 0 : 100 * (1 - f.dotWeighting);

  // For a dash of 180 ms, a dot of 66 and a unit of 60 this gives about 2.7 and 3.0.
  auto ratio = [u](float value, float reference) {
    return ClassRatio{quotientOrZero(value, reference), quotientOrZero(value, u)};
  };
  f.dashToDot = ratio(a.dash, a.dot);
  f.dashElementToDotElement = quotientOrZero(a.elementSpace + a.dash, a.elementSpace + a.dot);
  f.letterToElementSpace = ratio(a.letterSpace, a.elementSpace);
  f.wordToElementSpace = ratio(a.wordSpace, a.elementSpace);
  if (american) {
    f.longDashToDot = ratio(average(ElementClass::LongDash), a.dot);
    f.longestDashToDot = ratio(average(ElementClass::LongestDash), a.dot);
    f.elementLongToElementSpace = ratio(average(ElementClass::ElementLongSpace), a.elementSpace);
  }

  const bool charactersMeasured = a.dot != 0 && a.elementSpace != 0 && a.dash != 0;
  // If one of the three classes is missing, the speed comes from the unit alone: 1200 ms at 1 WPM
  // and a unit of 60 give 20 WPM.
  f.characterSpeed =
      charactersMeasured ? morse::characterSpeed(a, form, msPerUnitAt1Wpm) : quotientOrZero(msPerUnitAt1Wpm, u);
  const bool wordMeasured = charactersMeasured && a.letterSpace != 0 && (!american || a.elementLongSpace != 0);
  f.wordSpeed = wordMeasured ? morse::wordSpeed(a, form) : 0;
  return f;
}

}  // namespace analyzer
