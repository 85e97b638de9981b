// The timing model: element width, class boundaries, the Farnsworth ratio, and the
// speeds measured back from class averages. Widths and boundaries are in elements;
// times in milliseconds; speeds in words per minute of the standard word.
//
// No result is ever infinite or NaN: a boundary between widths of which one is 0
// or less is 0, a speed or width that would divide by 0 or by a negative quantity
// is 0 (a Farnsworth ratio 1), and a result too large for single precision is
// console error 6.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "morse/code_form.h"
#include "morse/element_class.h"
#include "morse/unit_widths.h"

namespace morse {

// Units of the standard word ("MORSE" or "PARIS") and the element at 1 WPM.
struct StandardWordUnits {
  float wordUnits = 0;         // U: every element class of the word
  float characterUnits = 0;    // Uc: without the letter and word spaces
  double msPerUnitAt1Wpm = 0;  // M1 = 1000 * (60 / U); 0 when U <= 0
};

StandardWordUnits standardWordUnits(const UnitWidths& widths, CodeForm form);

struct Boundary {
  float value = 0;   // in elements; editable
  std::string text;  // two-decimal text, fixed when derived ("1.73", "2", ".5")
};

// Boundaries between neighbouring classes. American uses every one except
// elementSpaceLetterSpace; International uses dotDash, elementSpaceLetterSpace,
// letterWordSpace and the two Farnsworth boundaries. The letter space has two
// because the class below it differs between the forms.
struct Boundaries {
  Boundary dotDash;
  Boundary dashLongDash;
  Boundary longDashLongestDash;
  Boundary elementSpaceElementLongSpace;
  Boundary elementLongSpaceLetterSpace;
  Boundary elementSpaceLetterSpace;
  Boundary letterWordSpace;
  Boundary farnsworthLetterSpace;  // text: "<below-letter text> x <sqrt F text>"
  Boundary farnsworthWordSpace;    // text: "<letter-word text> x <F text>"
};

// Geometric mean of a shorter and a longer width, sqrt(longer / shorter) * shorter;
// 0 when either is 0 or less.
float boundaryBetween(float shorter, float longer);

// The value rounded to two decimals in free format, without blanks around it.
std::string boundaryText(float value);

// Every boundary of the code form with its text; the Farnsworth ones for F = 1.
Boundaries deriveBoundaries(const UnitWidths& widths, CodeForm form);

// The boundary between a class and the next shorter one of the form; the shortest
// mark and the shortest space have none (std::invalid_argument).
Boundary& boundaryBelow(Boundaries& boundaries, CodeForm form, ElementClass upper);
const Boundary& boundaryBelow(const Boundaries& boundaries, CodeForm form, ElementClass upper);

// The boundary just below the letter space: element long space to letter space
// (American) or element space to letter space (International).
Boundary& letterSpaceBoundary(Boundaries& boundaries, CodeForm form);
const Boundary& letterSpaceBoundary(const Boundaries& boundaries, CodeForm form);

// The letter and the word space, which Farnsworth spacing stretches.
bool stretchedByFarnsworth(ElementClass c);

// The boundary that sorts a duration into `upper` rather than the class below it:
// boundaryBelow, but the Farnsworth ones for the letter and the word space.
float classLimit(const Boundaries& boundaries, CodeForm form, ElementClass upper);

// Farnsworth letter space = sqrt(F) x the current boundary below the letter space;
// its text joins that boundary's derived text and sqrt(F). A negative F raises
// console error 5, as any square root of a negative number does.
void applyFarnsworthLetterSpace(Boundaries& boundaries, CodeForm form, float farnsworthRatio);
// Farnsworth word space = F x the current letter to word space boundary.
void applyFarnsworthWordSpace(Boundaries& boundaries, float farnsworthRatio);
// Both of the above.
void applyFarnsworth(Boundaries& boundaries, CodeForm form, float farnsworthRatio);

struct SpeedSettings {
  float characterWpm = 0;     // C
  float overallWpm = 0;       // O, never above C once derived
  float farnsworthRatio = 1;  // F
  float elementMs = 0;        // W = M1 / C
};

// The Farnsworth ratio F = (C / O - K) / (1 - K) from the speed ratio C / O and the
// characters' share K = Uc / U of the standard word, in the precision of its arguments.
template <typename Real>
Real farnsworthStretch(Real speedRatio, Real share) {
  return (speedRatio - share) / (1 - share);
}

// C raised to O when O > C; F = (C / O - K) / (1 - K) with K = Uc / U, or 1 when
// C = O; W = M1 / C. A speed of 0 or less means "not known": W is then 0 (for
// C <= 0) and F is 1 (for C <= 0 or O <= 0).
SpeedSettings deriveSpeedSettings(float characterWpm, float overallWpm, const StandardWordUnits& units);

// A boundary in milliseconds: boundary * element width.
float boundaryMs(float boundary, float elementMs);
// A duration belongs to the upper class of a boundary when it is at least
// boundary * element width.
bool inUpperClass(float durationMs, float boundary, float elementMs);

// Class averages in milliseconds; the American-only classes stay 0 for International.
using ClassAverages = PerClass<float>;

// The recorders' means of their five-value histories. The mark means are single
// precision and the model computes with them so; the space means are double, and a
// sum with a space in it stays double.
using LiveAverages = PerClass<double>;

// numerator / denominator, or 0 when the denominator is 0 or less.
float quotientOrZero(double numerator, double denominator);

// u = (dot + element space) / 2.
float unitEstimate(float dotMs, float elementSpaceMs);

// The element length a recorder would be told at its speed prompt for a finished list
// of marks and spaces: the mean of the marks below the geometric middle of the
// shortest and the longest (the dots), or of all marks when they are all of one kind;
// 0 without marks.
float startingUnitMs(std::span<const std::int16_t> values);
// Dots per second, a dot and the element space after it: 1 / ((2 u) / 1000).
float dotSpeed(float unitMs);
// M1 / ((dash + 3 dot + 3 element space) / 9) (American) or
// M1 / ((2 dot + 3 element space + 2 dash) / 11) (International).
float characterSpeed(const ClassAverages& averages, CodeForm form, double msPerUnitAt1Wpm);
float characterSpeed(const LiveAverages& averages, CodeForm form, double msPerUnitAt1Wpm);
// 60000 / T, T the standard word built from the averages.
float wordSpeed(const ClassAverages& averages, CodeForm form);
float wordSpeed(const LiveAverages& averages, CodeForm form);

}  // namespace morse
