/*
 * Converts between element widths, measured averages, speeds in words per minute and the
 * boundaries that separate one class from the next. Boundaries are kept in elements and become
 * milliseconds only when multiplied by the element length that deriveSpeedSettings works out.
 * deriveBoundaries fills the plain boundaries first, and the Farnsworth functions then compute the
 * stretched letter and word limits from them. Speeds come from dividing by the length of the
 * standard word or of a weighted unit, with 0 standing for a speed that cannot be computed. Many
 * steps are narrowed to single precision on purpose, so regrouping an expression can change
 * results.
 */
#include "morse/timing_model.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "console/console.h"
#include "console/console_error.h"
#include "console/integer_math.h"
#include "console/number_format.h"
#include "console/single_result.h"

namespace morse {

namespace {

using C = ElementClass;

// A mark's value in single precision: the recorders' live mark means are single
// precision even where their space means are double.
template <typename ClassValues>
float markValue(const ClassValues& w, ElementClass c) {
  return static_cast<float>(w[c]);
}

// The standard word summed over its classes in the form's order, each class counting
// with its value in `w` (nominal widths or measured averages), as the expression
// written out left to right computes it: the marks in single precision, then the
// spaces in the precision of their values. The letter and word spaces come after
// the characters. Classes the word lacks add nothing, not even 0 x an infinite width.
template <typename ClassValues>
auto standardWordCharacters(const ClassValues& w, CodeForm form) {
  float marks = 0;
  for (const ClassDescription& d : marksOf(form)) {
    if (d.standardWordCount != 0) marks += static_cast<float>(d.standardWordCount) * markValue(w, d.elementClass);
  }
  // Takes the type of the space values, so double space means are added in double to a mark sum
  // already rounded to single.
  std::decay_t<decltype(w[C::ElementSpace])> sum = marks;
  for (const ClassDescription& d : spacesOf(form)) {
    if (d.standardWordCount != 0 && !stretchedByFarnsworth(d.elementClass))
      sum += static_cast<decltype(sum)>(d.standardWordCount) * w[d.elementClass];
  }
  return sum;
}

template <typename ClassValues>
auto standardWord(const ClassValues& w, CodeForm form) {
  // Continues from the character sum, which keeps the order of the additions. With the kit's
  // widths American goes from 23 to 23 + 12 + 6 = 41, International from 31 to 31 + 12 + 7 = 50.
  auto sum = standardWordCharacters(w, form);
  for (const ClassDescription& d : spacesOf(form)) {
    if (stretchedByFarnsworth(d.elementClass))
      sum += static_cast<decltype(sum)>(d.standardWordCount) * w[d.elementClass];
  }
  return sum;
}

}  // namespace

bool stretchedByFarnsworth(ElementClass c) { return c == C::LetterSpace || c == C::WordSpace; }

StandardWordUnits standardWordUnits(const UnitWidths& w, CodeForm form) {
  StandardWordUnits units;
  units.characterUnits = standardWordCharacters(w, form);
  units.wordUnits = standardWord(w, form);
  // For the 50 elements of PARIS this is 1200 ms, so one element lasts 60 ms at 20 WPM. A word
  // without length leaves the field at its initial value.
  if (units.wordUnits > 0) units.msPerUnitAt1Wpm = 1000.0 * (60.0 / units.wordUnits);
  return units;
}

// The boundary is the geometric mean of the two widths, so it lies at the same ratio from both:
// for 1 and 3 it is 1.732. A width of zero or less gives 0, which also avoids dividing by it.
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

// Raises the console's own error for a negative ratio, where std::sqrt would return a NaN that
// spreads into the limits.
float squareRoot(float x) {
  if (x < 0) throw console::ConsoleError(console::error::argument_out_of_range);
  return std::sqrt(x);
}

}  // namespace

Boundaries deriveBoundaries(const UnitWidths& w, CodeForm form) {
  Boundaries b;
  for (const ClassDescription& d : describe(form).classes) {
    const ElementClass below = classBelow(form, d.elementClass);
    // The shortest mark and shortest space are their own neighbour and must be skipped, since
    // boundaryBelow throws for them. Boundaries of classes the form lacks keep their initial
    // values.
    if (below != d.elementClass) boundaryBelow(b, form, d.elementClass) = derived(w[below], w[d.elementClass]);
  }
  // Has to follow the loop, because it reads the values and texts set there. A ratio of 1 makes
  // the stretched limits equal to the plain ones.
  applyFarnsworth(b, form, 1);
  return b;
}

Boundary& boundaryBelow(Boundaries& b, CodeForm form, ElementClass upper) {
  switch (upper) {
    case C::Dash:
      return b.dotDash;
    case C::LongDash:
      return b.dashLongDash;
    case C::LongestDash:
      return b.longDashLongestDash;
    case C::ElementLongSpace:
      return b.elementSpaceElementLongSpace;
    case C::LetterSpace:
      // The only boundary whose lower neighbour depends on the form, hence the two fields.
      return classBelow(form, upper) == C::ElementLongSpace ? b.elementLongSpaceLetterSpace : b.elementSpaceLetterSpace;
    case C::WordSpace:
      return b.letterWordSpace;
    case C::Dot:
    case C::ElementSpace:
      break;
  }
  throw std::invalid_argument("the shortest class has no boundary below it");
}

const Boundary& boundaryBelow(const Boundaries& b, CodeForm form, ElementClass upper) {
  // Casting away const is sound only while the other overload merely selects a member and writes
  // nothing.
  return boundaryBelow(const_cast<Boundaries&>(b), form, upper);
}

Boundary& letterSpaceBoundary(Boundaries& b, CodeForm form) { return boundaryBelow(b, form, C::LetterSpace); }

const Boundary& letterSpaceBoundary(const Boundaries& b, CodeForm form) {
  return boundaryBelow(b, form, C::LetterSpace);
}

// The limit to sort durations by: the stretched one for letter and word spaces, the plain one for
// the rest.
float classLimit(const Boundaries& b, CodeForm form, ElementClass upper) {
  if (upper == C::LetterSpace) return b.farnsworthLetterSpace.value;
  if (upper == C::WordSpace) return b.farnsworthWordSpace.value;
  return boundaryBelow(b, form, upper).value;
}

void applyFarnsworthLetterSpace(Boundaries& b, CodeForm form, float farnsworthRatio) {
  // Only the longer side of this boundary is stretched, so the geometric mean grows by the square
  // root: a ratio of 4 moves 1.732 to 3.464. Starting from the plain boundary means that repeated
  // calls do not add up.
  const float stretch = squareRoot(farnsworthRatio);
  const Boundary& below = letterSpaceBoundary(b, form);
  b.farnsworthLetterSpace.value = console::single_result(stretch * below.value);
  b.farnsworthLetterSpace.text = below.text + " x " + boundaryText(stretch);
}

void applyFarnsworthWordSpace(Boundaries& b, float farnsworthRatio) {
  // Letter and word space are both stretched, so their boundary moves by the full ratio.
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
  // The characters cannot be slower than the whole text: 15 WPM characters with 20 WPM overall
  // become 20 and 20, and no stretch is computed.
  s.characterWpm = overallWpm > characterWpm ? overallWpm : characterWpm;
  if (s.characterWpm > s.overallWpm && s.overallWpm > 0 && units.wordUnits > 0) {
    const float share = units.characterUnits / units.wordUnits;  // K
    // A share of 1 would mean that letter and word spaces take no time, leaving nothing to
    // stretch.
    if (share < 1) {
      const float speedRatio = console::single_result(s.characterWpm / s.overallWpm);
      s.farnsworthRatio = console::single_result(farnsworthStretch(speedRatio, share));
    }
  }
  s.elementMs = quotientOrZero(units.msPerUnitAt1Wpm, s.characterWpm);
  return s;
}

float boundaryMs(float boundary, float elementMs) { return console::single_result(boundary * elementMs); }

// A duration exactly on the boundary belongs to the longer class: with a boundary of 2 and 60 ms
// elements, 120 ms is upper and 119 ms is not.
bool inUpperClass(float durationMs, float boundary, float elementMs) {
  return durationMs >= boundaryMs(boundary, elementMs);
}

float quotientOrZero(double numerator, double denominator) {
  // Written as a negation so that a NaN denominator also gives 0.
  if (!(denominator > 0)) return 0;
  return console::single_result(numerator / denominator);
}

float unitEstimate(float dotMs, float elementSpaceMs) { return (dotMs + elementSpaceMs) / 2; }

// One dot and the space after it last two units: 60 ms gives 1 / 0.12, about 8.33 a second.
float dotSpeed(float unitMs) { return quotientOrZero(1, console::single_result(2 * unitMs) / 1000); }

namespace {

// The two programs time a character by different formulas.
template <typename Averages>
float characterSpeedOf(const Averages& a, CodeForm form, double msPerUnitAt1Wpm) {
  // Each divisor is the sum of the weights at nominal widths 1, 3 and 1, American 3 + 3 + 3 = 9
  // and International 2 + 3 + 6 = 11, so the quotient is an average unit in milliseconds.
  if (form == CodeForm::American) {
    return quotientOrZero(msPerUnitAt1Wpm,
                          (markValue(a, C::Dash) + 3 * markValue(a, C::Dot) + 3 * a[C::ElementSpace]) / 9);
  }
  return quotientOrZero(msPerUnitAt1Wpm,
                        (2 * markValue(a, C::Dot) + 3 * a[C::ElementSpace] + 2 * markValue(a, C::Dash)) / 11);
}

}  // namespace

float characterSpeed(const ClassAverages& a, CodeForm form, double msPerUnitAt1Wpm) {
  return characterSpeedOf(a, form, msPerUnitAt1Wpm);
}

float characterSpeed(const LiveAverages& a, CodeForm form, double msPerUnitAt1Wpm) {
  return characterSpeedOf(a, form, msPerUnitAt1Wpm);
}

// 60000 ms in a minute over the measured length of the standard word: 50 elements of 60 ms last
// 3000 ms, which is 20 WPM.
float wordSpeed(const ClassAverages& a, CodeForm form) { return quotientOrZero(60000, standardWord(a, form)); }

float wordSpeed(const LiveAverages& a, CodeForm form) { return quotientOrZero(60000, standardWord(a, form)); }

// Estimates the dot length before any averages exist. Marks of 60, 70 and 180 ms split at their
// geometric middle, about 104, and the lower two average 65. Spaces are ignored, and without marks
// the result is 0.
float startingUnitMs(std::span<const std::int16_t> values) {
  std::vector<float> marks;
  for (const std::int16_t value : values)
    if (value > 0) marks.push_back(value);
  if (marks.empty()) return 0;
  const auto [shortest, longest] = std::minmax_element(marks.begin(), marks.end());
  const float middle = std::sqrt(*shortest * *longest);
  // Marks of 60 and 120 ms are exactly double and still count as one kind, giving 90.
  const bool twoKinds = *longest > 2 * *shortest;
  float sum = 0;
  int count = 0;
  for (const float mark : marks) {
    if (twoKinds && mark >= middle) continue;
    sum += mark;
    ++count;
  }
  // The count is at least 1: when two kinds are found, the shortest mark lies below the middle and
  // is kept.
  return sum / static_cast<float>(count);
}

}  // namespace morse
