/*
 * Walks the recording word by word, going over each word twice: the first decoding finds its end
 * for a preparation pass, the second uses the width that pass left and leads to the report. The
 * variable next tells which of the two is under way, and wordStart is where the walk returns to.
 * The element width in the state is shared with the passes, so it changes during the walk.
 */
#include "analyzer/word_review.h"

#include "analyzer/analysis_pass.h"
#include "analyzer/word_decoding.h"
#include "analyzer/yes_no_question.h"

namespace analyzer {
namespace {

// Whether the value at a position is a space (a 0 included) longer than the
// boundary at the element width of the moment. A mark never is, also when an
// edited boundary is negative.
bool spaceLongerThan(const AnalyzerState& state, int position, const morse::Boundary& boundary) {
  const int d = state.recording.durations[static_cast<std::size_t>(position)];
  return d <= 0 && static_cast<float>(-d) > morse::boundaryMs(boundary.value, state.speeds.elementMs);
}

}  // namespace

int countWords(const AnalyzerState& state) {
  int words = 0;
  for (int p = 1; p <= state.recording.count; ++p) {
    if (spaceLongerThan(state, p, state.boundaries.farnsworthWordSpace)) ++words;
  }
  return words;
}

int walkEnd(const AnalyzerState& state) {
  // Elements after the last such space could not close a character, so the walk leaves them out. A
  // result of 0 means there is nothing to walk.
  for (int p = state.recording.count; p >= 1; --p) {
    if (spaceLongerThan(state, p, state.boundaries.farnsworthLetterSpace)) return p;
  }
  return 0;
}

AnalysisExit reviewWords(console::Console& console, AnalyzerState& state) {
  // Count and end are taken once, before the passes below change the element width.
  state.wordTotal = countWords(state);
  const int end = walkEnd(state);
  WordDecoder decoder{state.form, state.codeTable, {}, {}};
  state.wordNumber = 1;
  int wordStart = 1;
  AnalysisPass next = AnalysisPass::WordPreparation;

  int j = 1;
  while (j <= end) {
    const int d = state.recording.durations[static_cast<std::size_t>(j)];
    if (d > 0) {
      decodeMark(decoder, d, state.boundaries, state.speeds.elementMs);
      ++j;
      continue;
    }
    // A stored 0 also comes here and ends the word.
    if (!decodeSpace(decoder, -d, state.boundaries, state.speeds.elementMs)) {
      ++j;
      continue;
    }
    state.title = decoder.text;
    decoder.text.clear();
    if (next == AnalysisPass::WordPreparation) {
      runAnalysisPass(console, state, AnalysisPass::WordPreparation, wordStart, j);
      next = AnalysisPass::WordReport;
      // Back to the word's first element; with the new width the second decoding may find another
      // end, and the report covers that range.
      j = wordStart;
      continue;
    }
    if (runAnalysisPass(console, state, AnalysisPass::WordReport, wordStart, j) == AnalysisExit::FileMenu) {
      return AnalysisExit::FileMenu;
    }
    next = AnalysisPass::WordPreparation;
    console.new_line();
    if (askYesNo(console, "REPEAT SAME WORD (Y/N)")) {
      // The width is not reset here, so a repeat starts from the one the word's own passes left.
      j = wordStart;
      continue;
    }
    ++state.wordNumber;
    wordStart = j + 1;
    // Back to the saved estimate, so one word's keying speed does not decide where the next word
    // ends.
    state.speeds.elementMs = state.savedUnitEstimate;
    j = wordStart;
  }
  return AnalysisExit::Finished;
}

}  // namespace analyzer
