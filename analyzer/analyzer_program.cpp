/*
 * Drives the analyzer from the banner through a loop of menu, name prompt, loading and analysis.
 * One `AnalyzerState` serves the whole run: the code table stays, while the recording and its
 * lists are released after each file. Console errors thrown in the loop reach a single handler,
 * which either reports a file problem and lets the loop continue or ends the program. For its
 * message the handler relies on `openingFileName`, which is therefore set before a file is opened.
 */
#include "analyzer/analyzer_program.h"

#include <string>
#include <utility>

#include "analyzer/analysis_pass.h"
#include "analyzer/word_review.h"
#include "console/console_error.h"
#include "console/prompt.h"

namespace analyzer {
namespace {

using console::Console;

void printBanner(Console& console, morse::CodeForm form) {
  for (const std::string_view line : morse::describe(form).analyzerBanner) console.print_line(line);
}

// Resets `openingFileName` to the last name entered, so an error while listing isn't reported
// under the settings file's name left by an earlier analysis.
void showFileMenu(Console& console, AnalyzerState& state) {
  console.new_line();
  console.print_line(" USE FILE NAME 'QUIT' OR 'EXIT' TO END PROGRAM");
  console.new_line();
  state.openingFileName = state.fileName;
  console.list_files(morse::namesOf(state.form).listingPattern);
}

// The prompt starts from the form's default name, not from the previous entry. The state changes
// only once the prompt has returned.
void askFileName(Console& console, AnalyzerState& state) {
  const morse::CodeFormNames& names = morse::namesOf(state.form);
  std::string name(names.analyzerDefaultName);
  console.new_line();
  console.print_text("ENTER FILE NAME (");
  console.print_text(names.promptPattern);
  console.print_text(")");
  console::prompt_text(console, name);
  state.fileName = name;
}

}  // namespace

// The name is noted before loading so that a missing file can be reported. The lists get one place
// more than the recording has durations because position 0 is unused: 4 durations need 5 places.
// As a duration goes to one list at most, either list can hold them all.
void loadNamedRecording(Console& console, AnalyzerState& state) {
  state.openingFileName = state.fileName;
  state.recording = morse::loadRecording(console, state.fileName);
  const auto positions = static_cast<std::size_t>(state.recording.count) + 1;
  state.marks = DurationList{std::vector<int>(positions, 0), 0};
  state.spaces = DurationList{std::vector<int>(positions, 0), 0};
}

void prepareAnalyzer(AnalyzerState& state, morse::CodeForm form) {
  state.form = form;
  state.codeTable = morse::codeTable(form);
}

// Must follow loading, because the speeds come from the recording. Choices made for the previous
// recording are dropped here.
void startRecordingAnalysis(Console& console, AnalyzerState& state) {
  const float differenceRatio = morse::describe(state.form).analyzerDifferenceRatio;
  state.options = AnalysisOptions{.separation = "L",
                                  .markDifferenceRatio = differenceRatio,
                                  .spaceDifferenceRatio = differenceRatio,
                                  .printTimes = false};

  // From here on a missing file means the settings file, so the error message has to name that
  // one.
  state.openingFileName = std::string(morse::namesOf(state.form).settingsFile);
  state.widths = morse::readUnitWidths(console, state.form, morse::SettingsPart::WidthsOnly);
  // Units and boundaries are both computed from the widths just read, so they have to be renewed
  // whenever the widths change.
  state.units = morse::standardWordUnits(state.widths, state.form);
  state.boundaries = morse::deriveBoundaries(state.widths, state.form);

  state.speeds.overallWpm = state.recording.wordSpeed;
  state.speeds.characterWpm = state.recording.characterSpeed;
}

AnalysisExit analyseRecording(Console& console, AnalyzerState& state) {
  startRecordingAnalysis(console, state);
  if (runAnalysisPass(console, state, AnalysisPass::Overall, 1, state.recording.count) == AnalysisExit::FileMenu) {
    return AnalysisExit::FileMenu;
  }
  // Saved before the review, whose own passes overwrite the element width and the class
  // statistics.
  state.savedUnitEstimate = state.speeds.elementMs;
  // 0 for a form without the class.
  state.savedElementLongSpaceAverage = state.stats[ElementClass::ElementLongSpace].average;
  return reviewWords(console, state);
}

// A missing file is reported under `openingFileName`, which may be the settings file, whereas a
// bad name is always the one the user typed. Returning leads runAnalyzer back to its name prompt.
void handleAnalyzerError(Console& console, AnalyzerState& state, int number) {
  const bool missing = number == console::error::file_not_found;
  const bool badName = number == console::error::bad_file_name || number == console::error::path_not_found;
  if (missing || badName) {
    console.new_line();
    console.print_text(missing ? state.openingFileName : state.fileName);
    console.print_text(missing ? ", FILE NOT FOUND" : ", BAD FILE NAME");
    console.new_line();
    console.beep();
    releaseRecording(state);
    return;
  }
  console.print_line("UNEXPECTED ERROR, ENDING PROGRAM");
  console.print_text("ERROR #");
  console.print_number(static_cast<float>(number));
  console.new_line();
  console.beep();
  console::wait_for_enter(console);
  console.end_program_after_error(number);
}

void runAnalyzer(Console& console, morse::CodeForm form) {
  console.clear_screen();
  console.set_graphics_mode();
  console.set_color(7);
  printBanner(console, form);
  AnalyzerState state;
  prepareAnalyzer(state, form);

  bool fileMenu = true;
  // `fileMenu` is cleared before the menu is shown and set again only after a completed analysis.
  // An error from the listing itself therefore also leads straight to the name prompt.
  while (true) {
    try {
      // After a file error the name is asked again without the menu.
      if (std::exchange(fileMenu, false)) showFileMenu(console, state);
      askFileName(console, state);
      if (state.fileName == "QUIT" || state.fileName == "EXIT") console.end_program();
      loadNamedRecording(console, state);
      // Leaving from a word display shows the menu below the question; the end of
      // the review starts it on a clear screen.
      if (analyseRecording(console, state) == AnalysisExit::Finished) {
        console.locate(1, 1);
        console.clear_screen();
      }
      releaseRecording(state);
      fileMenu = true;
    } catch (const console::ConsoleError& error) {
      handleAnalyzerError(console, state, error.number());
    }
  }
}

}  // namespace analyzer
