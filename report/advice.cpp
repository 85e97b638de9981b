/*
 * Turns the scored faults and the timing statistics into figures for each element class and a few
 * sentences about the costliest habits. One pass over the faults collects the letters lost and the
 * faulty elements; the classes are then built from the measurements, and the habits last, because
 * each sentence takes its mean and target from the finished class entry. Without a score no faults
 * are collected, so the classes carry the analyzer's figures and there are no habits.
 */
#include "report/advice.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "report/class_names.h"

namespace report {
namespace {

using morse::ElementClass;
constexpr std::size_t habitsShown = 3;

std::string oneDecimal(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
  return text;
}

// What a class too short or too long did to the text.
std::string consequence(ElementClass c, bool tooLong, int n) {
  // Picks singular wording for exactly one: "1 word was split in two", but "2 words were split in
  // two".
  const bool one = n == 1;
  const std::string count = std::to_string(n);
  switch (c) {
    case ElementClass::LetterSpace:
      return tooLong ? count + (one ? " word was" : " words were") + " split in two"
                     : count + (one ? " pair of letters" : " pairs of letters") + " ran together";
    case ElementClass::WordSpace:
      return count + (one ? " pair of words" : " pairs of words") + " ran together";
    case ElementClass::ElementSpace:
    case ElementClass::ElementLongSpace:
      return count + (one ? " letter was" : " letters were") + " split in two";
    default:
      return count + (one ? " letter was" : " letters were") + " read as another";
  }
}

// The class names that end in "h" are the dashes, which need "es": "long dashes", but "dots" and
// "letter spaces".
std::string plural(ElementClass c) {
  const std::string name(className(c));
  return name.ends_with("h") ? name + "es" : name + "s";
}

}  // namespace

Advice adviceFor(const RecordingAnalysis& analysis, const Score* score) {
  Advice advice;
  const PassRecord& overall = analysis.overall;
  const float unit = overall.figures.unitEstimate;
  std::map<ElementClass, std::vector<std::string>> letters;
  // The faulty elements of each habit: each cost the letters around it one mistake.
  std::map<std::pair<ElementClass, bool>, std::set<int>> costs;
  if (score) {
    std::map<ElementClass, std::set<int>> seen;
    for (const ElementFault& f : score->faults) {
      // A letter can have several faults of one intended class, say two short dashes. The insert
      // succeeds only for the first of them, so the step's letter is listed once for that class.
      if (seen[f.intended].insert(f.step).second) {
        letters[f.intended].push_back(score->stepTexts[static_cast<std::size_t>(f.step)].intended);
      }
      // The direction comes from the order of the enum, where a longer mark or space has the
      // higher value. A dash read as a dot is filed under dash, too short. The set counts an
      // element once even if several faults name it.
      costs[{f.intended, f.read > f.intended}].insert(f.element);
    }
  }
  for (const morse::ClassDescription& d : morse::describe(analysis.form).classes) {
    const analyzer::ClassStats& s = overall.stats[d.elementClass];
    ClassAdvice a;
    a.elementClass = d.elementClass;
    a.count = s.count;
    a.targetElements = analysis.widths.width[d.elementClass];
    const std::vector<float>* paired = score ? &score->pairedRatios[d.elementClass] : nullptr;
    // Paired ratios are already in element widths, so they are not divided by the unit as the
    // analyzer's figures are below.
    if (paired && !paired->empty()) {
      // What the text asks for as this class, however it was read.
      double sum = 0;
      double squares = 0;
      for (const float r : *paired) sum += r, squares += static_cast<double>(r) * r;
      const double n = static_cast<double>(paired->size());
      const double mean = sum / n;
      a.count = static_cast<int>(paired->size());
      a.meanElements = static_cast<float>(mean);
      // Mean of the squares less the square of the mean: ratios 2 and 4 give 20 / 2 - 9 = 1, a
      // spread of 1. With nearly equal ratios rounding can push the difference just below zero,
      // and the square root would then be NaN without the max.
      a.spreadElements = static_cast<float>(std::sqrt(std::max(0.0, squares / n - mean * mean)));
    } else if (s.count > 0 && unit > 0) {
      // With no elements or no unit both optionals stay empty, and a habit's sentence then leaves
      // its figures out.
      a.meanElements = s.average / unit;
      a.spreadElements = s.standardDeviation / unit;
    }
    a.lettersCost = letters[d.elementClass];
    advice.classes.push_back(std::move(a));
  }
  for (const auto& [key, elements] : costs) {
    const ElementClass c = key.first;
    const bool tooLong = key.second;
    Habit h;
    h.elementClass = c;
    h.tooLong = tooLong;
    h.lettersCost = static_cast<int>(elements.size());
    const auto found = std::find_if(advice.classes.begin(), advice.classes.end(),
                                    [cls = c](const ClassAdvice& a) { return a.elementClass == cls; });
    // Only a mean that has moved a tenth the same way makes it a habit of every one.
    const bool all = found != advice.classes.end() && found->meanElements &&
                     (tooLong ? *found->meanElements > 1.1f * found->targetElements
                              : *found->meanElements < 0.9f * found->targetElements);
    h.sentence = std::string(all ? "your " : "some of your ") + plural(c) + (tooLong ? " run long" : " run short");
    if (found != advice.classes.end() && found->meanElements) {
      h.sentence += ", " + oneDecimal(*found->meanElements) + " elements against " + oneDecimal(found->targetElements);
    }
    h.sentence += ": " + consequence(c, tooLong, h.lettersCost);
    advice.habits.push_back(std::move(h));
  }
  // Equal costs keep the order of the map, by class and too short before too long, so the same
  // input gives the same sentences. Sorting has to come before the cut below, or costly habits
  // could be dropped.
  std::stable_sort(advice.habits.begin(), advice.habits.end(),
                   [](const Habit& a, const Habit& b) { return a.lettersCost > b.lettersCost; });
  if (advice.habits.size() > habitsShown) advice.habits.resize(habitsShown);
  return advice;
}

}  // namespace report
