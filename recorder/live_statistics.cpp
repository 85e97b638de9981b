/*
 * Turns the class histories into speeds and ratios, keeps them in the statistics and returns the
 * lines of text to show. Both forms wait until the dot, dash and element-space histories are full,
 * then remeasure the element length and write it back to the capture, where it moves the limits
 * that sort later marks and spaces. Figures of the letter and word spaces are recomputed only when
 * their history holds a fresh value; otherwise the stored ones are shown again. The American path
 * waits for all its longer spaces together, while the International path treats each on its own.
 */
#include "recorder/live_statistics.h"

#include <utility>

#include "console/number_format.h"
#include "morse/code_form.h"
#include "morse/timing_model.h"

namespace recorder {
namespace {

using console::using_format;
using morse::quotientOrZero;
using C = morse::ElementClass;

// The figures of a space class at `elements` nominal elements.
ClassFigures spaceFigures(const ClassRing& ring, double mean, double elements, double m1, float unitMs) {
  // The mean is first reduced to one element: a letter space averaging 300 ms over 3 elements
  // gives 100 ms, and with m1 at 1200 that is 12 WPM. The ratios compare the whole space, not one
  // element of it, with the unit, so here a unit of 100 ms gives 3.
  ClassFigures figures;
  figures.wpm = quotientOrZero(m1, mean / elements);
  figures.ratio = quotientOrZero(mean, unitMs);
  figures.lastRatio = quotientOrZero(ring.last, unitMs);
  return figures;
}

std::string threeFigureLine(std::string_view title, const ClassFigures& figures) {
  return std::string(title) + using_format("###.# WPM", figures.wpm) +
         ", AVG RATIO:" + using_format("###.#", figures.ratio) +
         ", LAST RATIO:" + using_format("###.#", figures.lastRatio);
}

std::string wordSpeedLine(morse::CodeForm form, float wordSpeed) {
  return "WORD SPEED (" + std::string(morse::namesOf(form).standardWord) + "):" + using_format("###.# WPM", wordSpeed);
}

// Whether the history holds a value the statistics have not used yet; from now on
// it counts as used.
bool takeFresh(ClassRing& ring) { return std::exchange(ring.fresh, false); }

// A live mark mean, single precision as measured.
float markMean(const morse::LiveAverages& means, C c) { return static_cast<float>(means[c]); }

// Until this holds, callers return no lines and leave the unit, the statistics and the fresh flags
// as they were.
bool firstGroupReady(const ClassHistories& h) { return h[C::Dot].full && h[C::Dash].full && h[C::ElementSpace].full; }

// The means of the dot, dash and element-space histories, the measured unit (kept
// only when positive), and the dot and character speeds; returns the element-space
// mean in double precision.
double measureElements(morse::CodeForm form, double m1, CaptureState& capture, LiveStatistics& st,
                       morse::LiveAverages& means) {
  const ClassHistories& h = capture.histories;
  means[C::Dot] = ringMean(h[C::Dot]);
  means[C::Dash] = ringMean(h[C::Dash]);
  means[C::ElementSpace] = ringMeanDouble(h[C::ElementSpace]);
  // Dots averaging 60 ms and element spaces averaging 40 ms give a unit of 50 ms. The correction
  // is added to marks and taken from spaces, so it cancels out in this sum unless a value was held
  // at 0.
  const auto measuredUnit = static_cast<float>((means[C::Dot] + means[C::ElementSpace]) / 2);
  // A unit of 0 would bring every class limit to 0, and no later mark could be sorted as a dot;
  // the previous unit stays in force instead.
  if (measuredUnit > 0) capture.unitMs = measuredUnit;
  st.dotSpeed = morse::dotSpeed(capture.unitMs);
  st.characterSpeed = morse::characterSpeed(means, form, m1);
  return means[C::ElementSpace];
}

std::vector<std::string> speedLines(const LiveStatistics& st) {
  return {"DOT SPEED:" + using_format("###.#", st.dotSpeed) + " PER SEC",
          "CHARACTER SPEED:" + using_format("###.# WPM", st.characterSpeed)};
}

std::vector<std::string> americanStatistics(morse::CodeForm form, double m1, CaptureState& capture,
                                            LiveStatistics& st) {
  ClassHistories& h = capture.histories;
  if (!firstGroupReady(h)) return {};
  morse::LiveAverages means;
  const double elementSpace = measureElements(form, m1, capture, st, means);
  morse::PerClass<ClassFigures>& f = st.classes;
  const float u = capture.unitMs;
  // The third figure, the last ratio, is left at 0 for these three classes because their lines
  // below do not print it.
  f[C::Dot] = {quotientOrZero(m1, markMean(means, C::Dot)), quotientOrZero(markMean(means, C::Dot), u), 0};
  f[C::Dash] = {quotientOrZero(m1, markMean(means, C::Dash) / 3), quotientOrZero(markMean(means, C::Dash), u), 0};
  f[C::ElementSpace] = {quotientOrZero(m1, elementSpace), quotientOrZero(elementSpace, u), 0};

  std::vector<std::string> lines = speedLines(st);
  lines.push_back("DOT:" + using_format("###.# WPM", f[C::Dot].wpm) +
                  ",  AVG RATIO:" + using_format("###.##", f[C::Dot].ratio));
  lines.push_back("DASH:" + using_format("###.# WPM", f[C::Dash].wpm) +
                  ", AVG RATIO:" + using_format("###.#", f[C::Dash].ratio));
  lines.push_back("ELEMENT SPACE:" + using_format("###.# WPM", f[C::ElementSpace].wpm) +
                  ", AVG RATIO:" + using_format("###.##", f[C::ElementSpace].ratio));

  // Returning here takes no fresh flag, so once all three histories are full the first pass
  // computes the figures of all three. Until then avgLetterSpaceMs also keeps its earlier value.
  if (!(h[C::ElementLongSpace].full && h[C::LetterSpace].full && h[C::WordSpace].full)) return lines;
  const double longSpace = ringMeanDouble(h[C::ElementLongSpace]);
  const double letterSpace = ringMeanDouble(h[C::LetterSpace]);
  const double wordSpace = ringMeanDouble(h[C::WordSpace]);
  st.avgLetterSpaceMs = letterSpace;
  if (takeFresh(h[C::ElementLongSpace]))
    f[C::ElementLongSpace] = spaceFigures(h[C::ElementLongSpace], longSpace, 2, m1, u);
  if (takeFresh(h[C::LetterSpace])) f[C::LetterSpace] = spaceFigures(h[C::LetterSpace], letterSpace, 3, m1, u);
  if (takeFresh(h[C::WordSpace])) {
    f[C::WordSpace] = spaceFigures(h[C::WordSpace], wordSpace, 6, m1, u);
    // The means are rebuilt on every call, so the three space means must be filled in before the
    // word speed is taken from them. That speed therefore changes only when a new word space has
    // come in.
    means[C::ElementLongSpace] = longSpace;
    means[C::LetterSpace] = letterSpace;
    means[C::WordSpace] = wordSpace;
    st.wordSpeed = morse::wordSpeed(means, form);
  }
  lines.push_back(threeFigureLine("ELEMENT SPACE LONG:", f[C::ElementLongSpace]));
  lines.push_back(threeFigureLine("LETTER SPACE:", f[C::LetterSpace]));
  lines.push_back(threeFigureLine("WORD SPACE:", f[C::WordSpace]));
  lines.push_back(wordSpeedLine(form, st.wordSpeed));
  return lines;
}

// The standard-word speed of a recording whose word-space history is not full yet:
// from the letter and word spaces measured so far, not from empty slots counted as 0
// (which makes a short recording look fast); 0 while either is unmeasured. The screen
// never shows it, the saved file does.
float measuredWordSpeed(const ClassHistories& h, morse::LiveAverages means, morse::CodeForm form) {
  // The means arrive by value, so the replacements below stay out of the caller's set. A single
  // letter space of 150 ms counts as 150 here, where the mean over five slots would be 30.
  const std::optional<double> letterSpace = ringMeasuredMean(h[C::LetterSpace]);
  const std::optional<double> wordSpace = ringMeasuredMean(h[C::WordSpace]);
  if (!letterSpace || !wordSpace) return 0;
  means[C::LetterSpace] = *letterSpace;
  means[C::WordSpace] = *wordSpace;
  return morse::wordSpeed(means, form);
}

std::vector<std::string> internationalStatistics(morse::CodeForm form, double m1, CaptureState& capture,
                                                 LiveStatistics& st) {
  ClassHistories& h = capture.histories;
  if (!firstGroupReady(h)) return {};
  morse::LiveAverages means;
  const double elementSpace = measureElements(form, m1, capture, st, means);
  const double letterSpace = ringMeanDouble(h[C::LetterSpace]);
  const double wordSpace = ringMeanDouble(h[C::WordSpace]);
  means[C::LetterSpace] = letterSpace;
  means[C::WordSpace] = wordSpace;
  st.avgLetterSpaceMs = letterSpace;
  morse::PerClass<ClassFigures>& f = st.classes;
  const float u = capture.unitMs;
  // The dot's speed comes from the unit, not from the dot mean as in the American figures. Its
  // ratio is the weighting: dots of 60 ms on a unit of 50 ms give 1.2.
  f[C::Dot] = {quotientOrZero(m1, u), quotientOrZero(markMean(means, C::Dot), u), 0};
  // A dash and the space after it span 4 elements, so 150 ms and 50 ms come to 50 ms per element.
  f[C::Dash] = {quotientOrZero(m1, (elementSpace + markMean(means, C::Dash)) / 4),
                quotientOrZero(markMean(means, C::Dash), u), quotientOrZero(h[C::Dash].last, u)};
  f[C::ElementSpace] = spaceFigures(h[C::ElementSpace], elementSpace, 1, m1, u);
  if (takeFresh(h[C::LetterSpace])) f[C::LetterSpace] = spaceFigures(h[C::LetterSpace], letterSpace, 3, m1, u);
  if (takeFresh(h[C::WordSpace])) {
    f[C::WordSpace] = spaceFigures(h[C::WordSpace], wordSpace, 7, m1, u);
    // Taking the flag above means the speed is worked out once per new word space, from measured
    // slots until the history is full and from the five-slot means afterwards.
    st.wordSpeed = h[C::WordSpace].full ? morse::wordSpeed(means, form) : measuredWordSpeed(h, means, form);
  }

  std::vector<std::string> lines = speedLines(st);
  lines.push_back("DOT:" + using_format("###.# WPM", f[C::Dot].wpm) +
                  ",  WEIGHTING:" + using_format("##.###", f[C::Dot].ratio));
  lines.push_back(threeFigureLine("DASH:", f[C::Dash]));
  lines.push_back(threeFigureLine("ELEMENT SPACE:", f[C::ElementSpace]));
  // The figures may already have been computed from a partly filled history, whose empty slots
  // count as 0 and pull the mean down, so each line is held back until its own history is full.
  if (h[C::LetterSpace].full) lines.push_back(threeFigureLine("LETTER SPACE:", f[C::LetterSpace]));
  if (h[C::WordSpace].full) {
    lines.push_back(threeFigureLine("WORD SPACE:", f[C::WordSpace]));
    lines.push_back(wordSpeedLine(form, st.wordSpeed));
  }
  return lines;
}

}  // namespace

// Besides returning lines, a call changes its arguments: it updates capture.unitMs and clears
// fresh flags, so a second call without new measurements leaves the letter-space, word-space and
// word-speed figures as they are.
std::vector<std::string> refreshStatistics(morse::CodeForm form, double msPerUnitAt1Wpm, CaptureState& capture,
                                           LiveStatistics& statistics) {
  // The two recorders show different figures, computed in different steps.
  if (form == morse::CodeForm::American) return americanStatistics(form, msPerUnitAt1Wpm, capture, statistics);
  return internationalStatistics(form, msPerUnitAt1Wpm, capture, statistics);
}

}  // namespace recorder
