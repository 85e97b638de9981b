/*
 * Prints the results of a pass as text: the statistics screen, the array borders and the running
 * time lists. It computes no statistics of its own but formats the figures, class statistics and
 * tables already in the state, so the pass must have filled them first. The code form decides
 * which classes, ratio lines and labels appear. Positions in the tables and lists count from 1.
 */
#include "analyzer/statistics_report.h"

#include <cmath>
#include <string>

#include "console/prompt.h"
#include "morse/code_form.h"

namespace analyzer {
namespace {

using console::Console;

// A line of one figure: its label, its value in the pattern, and its unit if any.
void printFigure(Console& console, std::string_view label, std::string_view pattern, float value,
                 std::string_view unit = {}) {
  // The label carries its own spacing and equals sign, and the unit its leading blank, because
  // nothing is added between the parts.
  console.print_text(label);
  console.print_using(pattern, value);
  if (!unit.empty()) console.print_text(unit);
  console.new_line();
}

// Prints the same average against two divisors: the measured reference class, then the unit
// estimate, which averages dot and element space and so cancels the keying weight.
void printRatio(Console& console, std::string_view label, ClassRatio ratio) {
  console.print_text(label);
  console.print_using("##.#", ratio.toReference);
  console.print_text(",  NO WEIGHTING = ");
  console.print_using("##.#", ratio.toUnit);
  console.new_line();
}

// The word number, total and title are read only for a word; an overall pass prints its heading
// without them.
void printHeading(Console& console, const AnalyzerState& state) {
  if (state.pass == AnalysisPass::Overall) {
    console.print_text("STATISTICS OF ALL THE WORDS:");
  } else {
    console.print_text("STATISTICS OF WORD #");
    console.print_number(static_cast<float>(state.wordNumber));
    console.print_text("OF");
    console.print_number(static_cast<float>(state.wordTotal));
    console.print_text(": ");
    console.print_text(state.title);
  }
  console.new_line();
}

}  // namespace

void printStatisticsReport(Console& console, const AnalyzerState& state) {
  using C = ElementClass;
  const morse::CodeFormDescription& form = morse::describe(state.form);
  const PassFigures& f = state.figures;
  console.clear_screen();
  console.locate(1, 1);
  printHeading(console, state);
  console.new_line();
  // Goes through the form's own class list, so the lines follow its order and a class the form
  // lacks gets no line.
  for (const morse::ClassDescription& d : form.classes) {
    const ClassStats& stats = state.stats[d.elementClass];
    console.print_text(d.average);
    console.print_using("####.#", stats.average);
    console.print_text(" MSEC,  COUNT =");
    console.print_number(static_cast<float>(stats.count));
    console.new_line();
  }
  console.new_line();
  printFigure(console, "DOT AND ELEMENT SPACE AVG = ", "####.#", f.unitEstimate, " MSEC");
  console.print_text("DOT WEIGHTING = ");
  console.print_using("##.###", f.dotWeighting);
  // The sign is chosen from the weighting and the amount printed without its own, because
  // weightingPercent runs the other way: a weighting of 0.9 holds +10 but prints as - 10.0 %, and
  // 1.1 holds -10 but prints as + 10.0 %.
  console.print_text(f.dotWeighting < 1 ? ",  -" : ",  +");
  console.print_using("##.# %", std::fabs(f.weightingPercent));
  console.new_line();
  printRatio(console, "DASH TO DOT RATIO = ", f.dashToDot);
  printFigure(console, "DASH + ELE SPACE TO DOT + ELE SPACE RATIO = ", "##.#", f.dashElementToDotElement);
  // The three optional ratios are asked for by class rather than by form, so a form that gains one
  // of these classes gets its line here without further change.
  if (morse::hasClass(state.form, C::LongDash)) printRatio(console, "DASH LONG TO DOT RATIO = ", f.longDashToDot);
  if (morse::hasClass(state.form, C::LongestDash)) {
    printRatio(console, "DASH LONGEST TO DOT RATIO = ", f.longestDashToDot);
  }
  if (morse::hasClass(state.form, C::ElementLongSpace)) {
    printRatio(console, "ELEMENT LONG SPACE TO ELEMENT SPACE RATIO = ", f.elementLongToElementSpace);
  }
  printRatio(console, "CHARACTER SPACE TO ELEMENT SPACE RATIO = ", f.letterToElementSpace);
  printRatio(console, "WORD SPACE TO ELEMENT SPACE RATIO = ", f.wordToElementSpace);
  console.new_line();
  printFigure(console, "DOT SPEED = ", "##.##", f.dotSpeed, " PER SEC");
  printFigure(console, "CHARACTER SPEED = ", "###.#", f.characterSpeed, " WPM");
  // Kept in a named string because printFigure takes only a view of the label. The standard word
  // depends on the code form.
  const std::string wordSpeedLabel = "WORD SPEED (" + std::string(form.names.standardWord) + ") = ";
  printFigure(console, wordSpeedLabel, "###.#", f.wordSpeed, " WPM");
  // Keldrin's longer report does not fit one screen: it waits before the deviations.
  if (state.form == morse::CodeForm::American) {
    // The American form thus takes two Enter replies for the whole report and the others one,
    // which matters to anything that feeds scripted replies.
    console::wait_for_enter(console);
  } else {
    console.new_line();
  }
  for (const morse::ClassDescription& d : form.classes) {
    printFigure(console, d.deviation, "###.##", state.stats[d.elementClass].standardDeviation);
  }
  // Holds the deviations on the screen until the user has read them, before the caller goes on to
  // draw or clear.
  console::wait_for_enter(console);
}

void printBorderReport(Console& console, const AnalyzerState& state) {
  auto printTable = [&console](std::string_view heading, const BorderTable& table) {
    console.print_text(heading);
    console.new_line();
    // Entries run from 1 to listed inclusive, and a table with none listed prints its heading
    // alone.
    for (int i = 1; i <= table.listed; ++i) {
      console.print_number(static_cast<float>(i));
      console.print_text("=");
      console.print_number(static_cast<float>(table.at(i)));
      console.new_line();
    }
  };
  console.new_line();
  printTable("MARK ARRAY BORDERS", state.markBorders);
  printTable("SPACE ARRAY BORDERS", state.spaceBorders);
}

// The range holds positions in the sorted list, both ends included, and these index the values
// directly because slot 0 is not a position. An empty range, with last below first, prints just
// the label.
void printTimeList(Console& console, const DurationList& list, ClassRange range, std::string_view label) {
  for (int p = range.first; p <= range.last; ++p) {
    console.print_number(static_cast<float>(list.values[static_cast<std::size_t>(p)]));
    console.print_text(" ");
    // The pause sets the pace of the list and adds up: 200 values take at least 10 seconds.
    console.wait_seconds(0.05f);
  }
  console.print_text(label);
  console.new_line();
}

}  // namespace analyzer
