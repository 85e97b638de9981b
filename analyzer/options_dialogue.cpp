/*
 * Asks the user for the settings of a pass and writes the answers straight into the analyzer
 * state. The order matters: the speeds yield the Farnsworth ratio and element width, which are
 * offered for editing, and the edited ratio then stretches the letter and word space boundaries.
 * The length method goes on to ask for each boundary, while the gap method asks for two difference
 * ratios instead.
 */
#include "analyzer/options_dialogue.h"

#include <string_view>

#include "analyzer/yes_no_question.h"
#include "console/prompt.h"

namespace analyzer {
namespace {

using console::Console;

void askNumber(Console& console, std::string_view question, float& value) {
  console.new_line();
  console.print_text(question);
  console::prompt_number(console, value);
}

void askRounded(Console& console, std::string_view question, float& value) {
  console.new_line();
  console.print_text(question);
  console::prompt_number_rounded(console, value, 2);
}

// The question ends in an open parenthesis, which the boundary's text and the closing words
// complete. The value is a multiple of the element width, not milliseconds.
void askBoundary(Console& console, std::string_view question, morse::Boundary& boundary) {
  console.new_line();
  console.print_text(question);
  console.print_text(boundary.text);
  console.print_text(" x ELEMENT)");
  console::prompt_number_rounded(console, boundary.value, 2);
}

void askBoundaries(Console& console, AnalyzerState& state) {
  using morse::ElementClass;
  morse::Boundaries& b = state.boundaries;
  // Read after the ratio question, so an edited ratio is the one that stretches both boundaries
  // below.
  const float farnsworth = state.speeds.farnsworthRatio;
  const morse::CodeFormDescription& form = morse::describe(state.form);
  // boundaryBelow yields a reference into the state's boundaries, so the prompt edits them in
  // place.
  auto askBelow = [&](const morse::ClassDescription& d) {
    askBoundary(console, d.boundaryQuestion, morse::boundaryBelow(b, state.form, d.elementClass));
  };
  // Every boundary up to the letter space, its Farnsworth stretch, then the word space.
  for (const morse::ClassDescription& d : form.classes) {
    if (!d.boundaryQuestion.empty() && d.elementClass != ElementClass::WordSpace) askBelow(d);
  }
  // Must follow the loop, so the stretched default builds on the letter space answer just given.
  morse::applyFarnsworthLetterSpace(b, state.form, farnsworth);
  askBoundary(console, "FARNSWORTH LETTER SPACE BOUNDARY (", b.farnsworthLetterSpace);
  // Relies on the word space being the last class of every code form; the loop above leaves it
  // out.
  askBelow(form.classes.back());
  morse::applyFarnsworthWordSpace(b, farnsworth);
  askBoundary(console, "FARNSWORTH WORD SPACE BOUNDARY (", b.farnsworthWordSpace);
}

}  // namespace

void runOptionsDialogue(Console& console, AnalyzerState& state, AnalysisPass pass) {
  if (pass == AnalysisPass::WordReport) return;
  if (pass == AnalysisPass::WordPreparation) {
    console.new_line();
    if (!askYesNo(console, "CHANGE OPTIONS (y/N)")) return;
  }

  AnalysisOptions& options = state.options;
  console.new_line();
  options.printTimes = askYesNo(console, "PRINT MARK AND SPACE TIMES (y/N)");
  console.new_line();
  console.print_text("USE ELEMENT LENGTH OR GAP TO SEPERATE (L/g)");
  console::prompt_text(console, options.separation);
  const bool gap = usesGapMethod(options);
  if (gap) {
    askNumber(console, "ENTER MARK DIFFERENCE RATIO (1.1-1.5-2)", options.markDifferenceRatio);
    askNumber(console, "ENTER SPACE DIFFERENCE RATIO (1.1-1.5-2)", options.spaceDifferenceRatio);
  }
  morse::SpeedSettings& speeds = state.speeds;
  if (pass == AnalysisPass::Overall) {
    askNumber(console, "ENTER CHARACTER SPEED (WPM)", speeds.characterWpm);
    askNumber(console, "ENTER OVERALL SPEED (WPM)", speeds.overallWpm);
  }
  // The whole struct is replaced, so a ratio or width edited in an earlier pass is lost here and
  // the next two questions offer derived values. A word preparation pass skips the speed questions
  // and derives from the stored speeds.
  speeds = morse::deriveSpeedSettings(speeds.characterWpm, speeds.overallWpm, state.units);
  askRounded(console, "FARNSWORTH EXTRA SPACING RATIO =", speeds.farnsworthRatio);
  askRounded(console, "ELEMENT WIDTH (MSEC) =", speeds.elementMs);
  // The gap method asks for no boundaries, but the stretched ones must still follow the ratio just
  // entered.
  if (gap) {
    morse::applyFarnsworth(state.boundaries, state.form, speeds.farnsworthRatio);
  } else {
    askBoundaries(console, state);
  }
}

}  // namespace analyzer
