/*
 * Asks for the settings of a pass and writes each answer straight into the analyzer state. The
 * order of the questions matters, because later defaults are worked out from earlier answers:
 * speeds give the Farnsworth ratio and element width, and the ratio then feeds the Farnsworth
 * boundaries. The separation method decides whether the user is asked for difference ratios or for
 * the boundaries themselves.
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

// The question shows the boundary's text, while the prompt edits its value, a multiple of the
// element width and not a time in milliseconds.
void askBoundary(Console& console, std::string_view question, morse::Boundary& boundary) {
  console.new_line();
  console.print_text(question);
  console.print_text(boundary.text);
  console.print_text(" x ELEMENT)");
  console::prompt_number_rounded(console, boundary.value, 2);
}

void askBoundaries(Console& console, AnalyzerState& state) {
  morse::Boundaries& b = state.boundaries;
  const float farnsworth = state.speeds.farnsworthRatio;
  if (state.form == morse::CodeForm::American) {
    askBoundary(console, "ENTER DOT TO DASH BOUNDARY (", b.dotDash);
    askBoundary(console, "ENTER DOT TO LONG-DASH BOUNDARY (", b.dashLongDash);
    askBoundary(console, "ENTER DOT TO LONGEST-DASH BOUNDARY (", b.longDashLongestDash);
    askBoundary(console, "ENTER ELEMENT TO ELEMENT LONG SPACE BOUNDARY (", b.elementSpaceElementLongSpace);
    askBoundary(console, "ENTER ELEMENT LONG TO LETTER SPACE BOUNDARY (", b.elementLongSpaceLetterSpace);
  } else {
    askBoundary(console, "ENTER DOT DASH BOUNDARY (", b.dotDash);
    askBoundary(console, "ENTER LETTER SPACE BOUNDARY (", b.elementSpaceLetterSpace);
  }
  // Runs after the plain boundaries are entered, so that it works on the new ones, and before its
  // own question, so that the user's answer has the last word. The word space below follows the
  // same order.
  morse::applyFarnsworthLetterSpace(b, state.form, farnsworth);
  askBoundary(console, "FARNSWORTH LETTER SPACE BOUNDARY (", b.farnsworthLetterSpace);
  askBoundary(
      console,
      state.form == morse::CodeForm::American ? "ENTER LETTER TO WORD SPACE BOUNDARY (" : "ENTER WORD SPACE BOUNDARY (",
      b.letterWordSpace);
  morse::applyFarnsworthWordSpace(b, farnsworth);
  askBoundary(console, "FARNSWORTH WORD SPACE BOUNDARY (", b.farnsworthWordSpace);
}

}  // namespace

void runOptionsDialogue(Console& console, AnalyzerState& state, AnalysisPass pass) {
  if (pass == AnalysisPass::WordReport) return;
  // Answering no returns before anything is written, so the state stays as it was.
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
  // Must be read after the prompt above, since the answer selects both this branch and the one at
  // the end.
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
  // Replaces the whole speed settings, so the ratio and element width have to be asked afterwards
  // or the answers would be lost. It also runs in a word preparation pass, where the speed
  // questions are skipped and the stored speeds are used.
  speeds = morse::deriveSpeedSettings(speeds.characterWpm, speeds.overallWpm, state.units);
  askRounded(console, "FARNSWORTH EXTRA SPACING RATIO =", speeds.farnsworthRatio);
  askRounded(console, "ELEMENT WIDTH (MSEC) =", speeds.elementMs);
  if (gap) {
    // With the gap method no boundary is asked for, so the Farnsworth ratio just entered is
    // applied to the existing ones here.
    morse::applyFarnsworth(state.boundaries, state.form, speeds.farnsworthRatio);
  } else {
    askBoundaries(console, state);
  }
}

}  // namespace analyzer
