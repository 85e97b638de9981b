/*
 * Turns a pass's figures, where 0 can stand for no value, into optional values and then into
 * display text. Each figure is kept on condition that the classes or the unit it rests on were
 * present, and an absent one becomes the dash text.
 */
#include "report/shown_figures.h"

#include <cmath>

#include "console/number_format.h"

namespace report {
namespace {

using C = morse::ElementClass;

// Also drops infinities and NaN, so callers may divide before the condition is checked.
std::optional<float> when(bool defined, float value) {
  return defined && std::isfinite(value) ? std::optional<float>(value) : std::nullopt;
}

// "  2.6 " has its first character at 2 and last at 4, so 3 characters are kept; text of blanks
// alone gives an empty string.
std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  const std::size_t last = text.find_last_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

}  // namespace

ShownFigures shownFigures(const PassRecord& pass) {
  const analyzer::PassFigures& f = pass.figures;
  auto has = [&](C c) { return pass.stats[c].count > 0 && pass.stats[c].average > 0; };
  const bool unit = f.unitEstimate > 0;
  // The two halves are judged separately: without the reference class the first is empty, yet the
  // width in units can still be shown.
  auto ratio = [&](C c, C reference, const analyzer::ClassRatio& r) {
    return ShownRatio{when(has(c) && has(reference), r.toReference), when(has(c) && unit, r.toUnit)};
  };
  ShownFigures s;
  s.unitEstimateMs = when(unit, f.unitEstimate);
  s.dotSpeedPerSecond = when(unit, f.dotSpeed);
  s.dotWeighting = when(unit && has(C::Dot), f.dotWeighting);
  // The sign is turned so that heavy dots show as plus: a stored -7.8 becomes 7.8. It depends on
  // the dot weighting set just above.
  s.weightingPercent = when(s.dotWeighting.has_value(), -f.weightingPercent);
  s.dashToDot = ratio(C::Dash, C::Dot, f.dashToDot);
  s.dashElementToDotElement = when(has(C::Dash) && has(C::Dot), f.dashElementToDotElement);
  s.longDashToDot = ratio(C::LongDash, C::Dot, f.longDashToDot);
  s.longestDashToDot = ratio(C::LongestDash, C::Dot, f.longestDashToDot);
  s.elementLongToElementSpace = ratio(C::ElementLongSpace, C::ElementSpace, f.elementLongToElementSpace);
  s.letterToElementSpace = ratio(C::LetterSpace, C::ElementSpace, f.letterToElementSpace);
  s.wordToElementSpace = ratio(C::WordSpace, C::ElementSpace, f.wordToElementSpace);
  s.characterWpm = when(f.characterSpeed > 0, f.characterSpeed);
  s.wordWpm = when(f.wordSpeed > 0, f.wordSpeed);
  return s;
}

std::optional<float> deviationElements(const PassRecord& pass, morse::ElementClass c) {
  const float unit = pass.figures.unitEstimate;
  // A deviation of 12 ms with a unit of 60 ms gives 0.2 elements.
  return when(pass.stats[c].count > 0 && unit > 0, pass.stats[c].standardDeviation / unit);
}

std::string shownText(std::optional<float> value, std::string_view pattern) {
  if (!value) return std::string(noValue);
  return trimmed(console::using_format(pattern, *value));
}

// The magnitude is formatted without its sign, so the sign appears once: -7.8 gives "-7.8 %". Zero
// takes the plus, and a missing value gets no sign.
std::string shownPercentText(std::optional<float> percent) {
  if (!percent) return std::string(noValue);
  // The screen puts the sign of the weighting before the percent's magnitude.
  return std::string(*percent < 0 ? "-" : "+") + shownText(std::fabs(*percent), "##.# %");
}

}  // namespace report
