#include "recorder/element_classes.h"

#include "morse/timing_model.h"

namespace recorder {

ClassLimits classLimits(const morse::UnitWidths& w, morse::CodeForm form) {
  ClassLimits limits;
  limits.form = form;
  limits.dotDash = morse::boundaryBetween(w.dot, w.dash);
  limits.wordSpace = morse::boundaryBetween(w.letterSpace, w.wordSpace);
  if (form == morse::CodeForm::American) {
    limits.dashLongDash = morse::boundaryBetween(w.dash, w.longDash);
    limits.elementLongSpace = morse::boundaryBetween(w.elementSpace, w.elementLongSpace);
    limits.letterSpace = morse::boundaryBetween(w.elementLongSpace, w.letterSpace);
  } else {
    limits.letterSpace = morse::boundaryBetween(w.elementSpace, w.letterSpace);
  }
  limits.letterSpaceWidth = w.letterSpace;
  limits.wordSpaceWidth = w.wordSpace;
  return limits;
}

MarkClass classifyMark(const ClassLimits& limits, int markMs, float unitMs) {
  const auto m = static_cast<float>(markMs);
  if (m < limits.dotDash * unitMs) return MarkClass::Dot;
  if (limits.form == morse::CodeForm::International || m < limits.dashLongDash * unitMs) return MarkClass::Dash;
  return MarkClass::Longer;
}

namespace {

// The placement thresholds are 0.8 and 1.25 (= 1 / 0.8) times a width: compared as
// 5 s against 4 w u in double precision, so that a space of exactly 0.8 w u is on
// the threshold rather than a rounding error away from it.
Placement letterPlacement(const ClassLimits& limits, int s, float unitMs) {
  const double scaled = static_cast<double>(limits.letterSpaceWidth) * unitMs;
  if (4.0 * s > 5.0 * scaled) return Placement::Long;
  if (5.0 * s <= 4.0 * scaled) return Placement::Short;
  return Placement::Normal;
}

Placement wordPlacement(const ClassLimits& limits, int s, float unitMs) {
  const double scaled = static_cast<double>(limits.wordSpaceWidth) * unitMs;
  return 5.0 * s < 4.0 * scaled ? Placement::Short : Placement::Normal;
}

}  // namespace

SpaceLabel classifySpace(const ClassLimits& limits, int spaceMs, float unitMs) {
  const auto s = static_cast<float>(spaceMs);
  if (limits.form == morse::CodeForm::American) {
    if (s < limits.elementLongSpace * unitMs) return {SpaceClass::ElementSpace, Placement::Normal};
    if (s < limits.letterSpace * unitMs) return {SpaceClass::ElementLongSpace, Placement::Normal};
  } else if (s < limits.letterSpace * unitMs) {
    return {SpaceClass::ElementSpace, Placement::Normal};
  }
  if (s < limits.wordSpace * unitMs) return {SpaceClass::LetterSpace, letterPlacement(limits, spaceMs, unitMs)};
  return {SpaceClass::WordSpace, wordPlacement(limits, spaceMs, unitMs)};
}

namespace {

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
  const bool american = form == morse::CodeForm::American;
  std::string line = "SPACE: |";
  for (SpaceClass cell :
       {SpaceClass::ElementSpace, SpaceClass::ElementLongSpace, SpaceClass::LetterSpace, SpaceClass::WordSpace}) {
    if (cell == SpaceClass::ElementLongSpace && !american) continue;
    if (cell != label.spaceClass) {
      line += "     |";
      continue;
    }
    const std::string_view text = cell == SpaceClass::LetterSpace ? "LTR"
                                  : cell == SpaceClass::WordSpace ? "WRD"
                                                                  : "ELE";
    line += cellText(text, label.placement) + "|";
  }
  return line;
}

}  // namespace recorder
