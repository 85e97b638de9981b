/*
 * Sorts measured durations by comparing them with fixed limits in elements multiplied by the
 * current element length, so the same limits serve at changing speeds. Tests run from the shortest
 * class to the longest with a strict less-than, which sends a value on a boundary to the longer
 * class. A space also gets a placement, which spaceLineText turns into the position of its label.
 */
#include "recorder/element_classes.h"

#include "morse/timing_model.h"

namespace recorder {

using C = morse::ElementClass;

ClassLimits classLimits(const morse::UnitWidths& w, morse::CodeForm form) {
  const morse::Boundaries b = morse::deriveBoundaries(w, form);
  ClassLimits limits;
  limits.form = form;
  limits.dotDash = b.dotDash.value;
  limits.dashLongDash = b.dashLongDash.value;
  limits.elementLongSpace = b.elementSpaceElementLongSpace.value;
  limits.letterSpace = morse::letterSpaceBoundary(b, form).value;
  limits.wordSpace = b.letterWordSpace.value;
  limits.letterSpaceWidth = w[C::LetterSpace];
  limits.wordSpaceWidth = w[C::WordSpace];
  return limits;
}

MarkClass classifyMark(const ClassLimits& limits, int markMs, float unitMs) {
  const auto m = static_cast<float>(markMs);
  if (m < limits.dotDash * unitMs) return MarkClass::Dot;
  // Without a long dash in the form, everything from the dot limit up is a dash and dashLongDash
  // is not consulted.
  if (!morse::hasClass(limits.form, C::LongDash) || m < limits.dashLongDash * unitMs) {
    return MarkClass::Dash;
  }
  return MarkClass::Longer;
}

namespace {

// The placement thresholds are 0.8 and 1.25 (= 1 / 0.8) times a width: compared as
// 5 s against 4 w u in double precision, so that a space of exactly 0.8 w u is on
// the threshold rather than a rounding error away from it.
Placement letterPlacement(const ClassLimits& limits, int s, float unitMs) {
  // With a width of 3 and a unit of 50 ms, scaled is 150: up to and including 120 ms is short, 188
  // ms and more is long.
  const double scaled = static_cast<double>(limits.letterSpaceWidth) * unitMs;
  if (4.0 * s > 5.0 * scaled) return Placement::Long;
  if (5.0 * s <= 4.0 * scaled) return Placement::Short;
  return Placement::Normal;
}

Placement wordPlacement(const ClassLimits& limits, int s, float unitMs) {
  const double scaled = static_cast<double>(limits.wordSpaceWidth) * unitMs;
  // Exactly 0.8 is normal here, unlike for letter spaces: with width 7 and unit 50 ms, 280 ms is
  // normal and 279 ms short. Word spaces have no long placement.
  return 5.0 * s < 4.0 * scaled ? Placement::Short : Placement::Normal;
}

}  // namespace

SpaceLabel classifySpace(const ClassLimits& limits, int spaceMs, float unitMs) {
  const auto s = static_cast<float>(spaceMs);
  if (morse::hasClass(limits.form, C::ElementLongSpace)) {
    if (s < limits.elementLongSpace * unitMs) return {C::ElementSpace, Placement::Normal};
    if (s < limits.letterSpace * unitMs) return {C::ElementLongSpace, Placement::Normal};
  } else if (s < limits.letterSpace * unitMs) {
    return {C::ElementSpace, Placement::Normal};
  }
  if (s < limits.wordSpace * unitMs) return {C::LetterSpace, letterPlacement(limits, spaceMs, unitMs)};
  return {C::WordSpace, wordPlacement(limits, spaceMs, unitMs)};
}

namespace {

// Every branch adds two blanks, so a three-letter label fills five columns, as wide as an empty
// cell, and the bars stay aligned.
std::string cellText(std::string_view label, Placement placement) {
  switch (placement) {
    case Placement::Short:
      return std::string(label) + "  ";
    case Placement::Long:
      return "  " + std::string(label);
    case Placement::Normal:
      break;
  }
  return " " + std::string(label) + " ";
}

}  // namespace

std::string spaceLineText(morse::CodeForm form, SpaceLabel label) {
  std::string line = "SPACE: |";
  for (const morse::ClassDescription& d : morse::spacesOf(form)) {
    const C cell = d.elementClass;
    if (cell != label.spaceClass) {
      line += "     |";
      continue;
    }
    // Both element spaces read ELE; only the cell it stands in tells them apart.
    const std::string_view text = cell == C::LetterSpace ? "LTR" : cell == C::WordSpace ? "WRD" : "ELE";
    line += cellText(text, label.placement) + "|";
  }
  return line;
}

}  // namespace recorder
