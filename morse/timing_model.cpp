#include "morse/timing_model.h"

#include <cmath>

#include "console/console.h"
#include "console/console_error.h"
#include "console/integer_math.h"
#include "console/number_format.h"
#include "console/single_result.h"

namespace morse {

namespace {

// The standard word summed over its classes, each class counting with its value in
// `w` (nominal widths or measured averages), in the precision of their types, summed
// left to right. Without the letter and word spaces:
// "MORSE" has 9 dots, 2 dashes, 4 element spaces, 2 element long spaces; "PARIS"
// 10 dots, 4 dashes, 9 element spaces.
template <typename ClassValues>
auto standardWordCharacters(const ClassValues& w, CodeForm form) {
  if (form == CodeForm::American) return 9 * w.dot + 2 * w.dash + 4 * w.elementSpace + 2 * w.elementLongSpace;
  return 10 * w.dot + 4 * w.dash + 9 * w.elementSpace;
}

// Both words add 4 letter spaces and the word space.
template <typename ClassValues>
auto standardWord(const ClassValues& w, CodeForm form) {
  return standardWordCharacters(w, form) + 4 * w.letterSpace + w.wordSpace;
}

}  // namespace

StandardWordUnits standardWordUnits(const UnitWidths& w, CodeForm form) {
  StandardWordUnits units;
  units.characterUnits = standardWordCharacters(w, form);
  units.wordUnits = standardWord(w, form);
  if (units.wordUnits > 0) units.msPerUnitAt1Wpm = 1000.0 * (60.0 / units.wordUnits);
  return units;
}

float boundaryBetween(float shorter, float longer) {
  if (shorter <= 0 || longer <= 0) return 0;
  return console::single_result(std::sqrt(console::single_result(longer / shorter)) * shorter);
}

std::string boundaryText(float value) {
  // Rounded in double so that the largest boundaries do not overflow on the way.
  const double hundredths = console::floor_of(100.0 * static_cast<double>(value) + 0.5);
  return console::trim_left(console::number_text(static_cast<float>(hundredths / 100.0)));
}

namespace {

Boundary derived(float shorter, float longer) {
  Boundary boundary;
  boundary.value = boundaryBetween(shorter, longer);
  boundary.text = boundaryText(boundary.value);
  return boundary;
}

float squareRoot(float x) {
  if (x < 0) throw console::ConsoleError(console::error::argument_out_of_range);
  return std::sqrt(x);
}

}  // namespace

Boundaries deriveBoundaries(const UnitWidths& w, CodeForm form) {
  Boundaries b;
  b.dotDash = derived(w.dot, w.dash);
  b.letterWordSpace = derived(w.letterSpace, w.wordSpace);
  if (form == CodeForm::American) {
    b.dashLongDash = derived(w.dash, w.longDash);
    b.longDashLongestDash = derived(w.longDash, w.longestDash);
    b.elementSpaceElementLongSpace = derived(w.elementSpace, w.elementLongSpace);
    b.elementLongSpaceLetterSpace = derived(w.elementLongSpace, w.letterSpace);
  } else {
    b.elementSpaceLetterSpace = derived(w.elementSpace, w.letterSpace);
  }
  applyFarnsworth(b, form, 1);
  return b;
}

Boundary& letterSpaceBoundary(Boundaries& b, CodeForm form) {
  return form == CodeForm::American ? b.elementLongSpaceLetterSpace : b.elementSpaceLetterSpace;
}

const Boundary& letterSpaceBoundary(const Boundaries& b, CodeForm form) {
  return form == CodeForm::American ? b.elementLongSpaceLetterSpace : b.elementSpaceLetterSpace;
}

void applyFarnsworthLetterSpace(Boundaries& b, CodeForm form, float farnsworthRatio) {
  const float stretch = squareRoot(farnsworthRatio);
  const Boundary& below = letterSpaceBoundary(b, form);
  b.farnsworthLetterSpace.value = console::single_result(stretch * below.value);
  b.farnsworthLetterSpace.text = below.text + " x " + boundaryText(stretch);
}

void applyFarnsworthWordSpace(Boundaries& b, float farnsworthRatio) {
  b.farnsworthWordSpace.value = console::single_result(farnsworthRatio * b.letterWordSpace.value);
  b.farnsworthWordSpace.text = b.letterWordSpace.text + " x " + boundaryText(farnsworthRatio);
}

void applyFarnsworth(Boundaries& b, CodeForm form, float farnsworthRatio) {
  applyFarnsworthLetterSpace(b, form, farnsworthRatio);
  applyFarnsworthWordSpace(b, farnsworthRatio);
}

SpeedSettings deriveSpeedSettings(float characterWpm, float overallWpm, const StandardWordUnits& units) {
  SpeedSettings s;
  s.overallWpm = overallWpm;
  s.characterWpm = overallWpm > characterWpm ? overallWpm : characterWpm;
  if (s.characterWpm > s.overallWpm && s.overallWpm > 0 && units.wordUnits > 0) {
    const float share = units.characterUnits / units.wordUnits;  // K
    if (share < 1) {
      const float speedRatio = console::single_result(s.characterWpm / s.overallWpm);
      s.farnsworthRatio = console::single_result((speedRatio - share) / (1 - share));
    }
  }
  s.elementMs = quotientOrZero(units.msPerUnitAt1Wpm, s.characterWpm);
  return s;
}

float boundaryMs(float boundary, float elementMs) { return console::single_result(boundary * elementMs); }

bool inUpperClass(float durationMs, float boundary, float elementMs) {
  return durationMs >= boundaryMs(boundary, elementMs);
}

float quotientOrZero(double numerator, double denominator) {
  if (!(denominator > 0)) return 0;
  return console::single_result(numerator / denominator);
}

float unitEstimate(float dotMs, float elementSpaceMs) { return (dotMs + elementSpaceMs) / 2; }

float dotSpeed(float unitMs) { return quotientOrZero(1, console::single_result(2 * unitMs) / 1000); }

namespace {

template <typename Averages>
float characterSpeedOf(const Averages& a, CodeForm form, double msPerUnitAt1Wpm) {
  if (form == CodeForm::American) {
    return quotientOrZero(msPerUnitAt1Wpm, (a.dash + 3 * a.dot + 3 * a.elementSpace) / 9);
  }
  return quotientOrZero(msPerUnitAt1Wpm, (2 * a.dot + 3 * a.elementSpace + 2 * a.dash) / 11);
}

}  // namespace

float characterSpeed(const ClassAverages& a, CodeForm form, double msPerUnitAt1Wpm) {
  return characterSpeedOf(a, form, msPerUnitAt1Wpm);
}

float characterSpeed(const LiveAverages& a, CodeForm form, double msPerUnitAt1Wpm) {
  return characterSpeedOf(a, form, msPerUnitAt1Wpm);
}

float wordSpeed(const ClassAverages& a, CodeForm form) { return quotientOrZero(60000, standardWord(a, form)); }

float wordSpeed(const LiveAverages& a, CodeForm form) { return quotientOrZero(60000, standardWord(a, form)); }

}  // namespace morse
