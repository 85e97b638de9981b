// The intended text aligned with the decoded one by the least-cost edit whose steps
// know Morse: a letter left out, added or swapped costs one letter; two letters run
// together (the pattern of one decoded character is theirs end to end) and a letter
// split in two cost one space; a word gap moved by one letter costs one gap. The
// rest stays aligned, so its elements can be paired one to one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace report {

// A character of either text: its code page 437 text, pattern and word.
struct AlignedInput {
  std::string text;
  std::string pattern;
  int word = 0;
};

enum class StepKind {
  Match,
  Substituted,  // one letter for another
  LeftOut,
  Extra,
  RunTogether,  // two intended letters became one decoded character
  Split,        // one intended letter became two decoded characters
  Gap,          // a word gap in both
  GapMissing,
  GapExtra,
  GapMoved,  // a word gap one letter away from where it belongs; the letter matches
};

// One step over intended characters [intendedFirst, +intendedCount) and decoded
// characters [decodedFirst, +decodedCount). A gap step covers no character: its
// first indexes are those of the characters after it. A run together or split
// step may span a word gap (`acrossGap`).
struct AlignmentStep {
  StepKind kind = StepKind::Match;
  int intendedFirst = 0;
  int intendedCount = 0;
  int decodedFirst = 0;
  int decodedCount = 0;
  bool acrossGap = false;
};

std::vector<AlignmentStep> alignCharacters(const std::vector<AlignedInput>& intended,
                                           const std::vector<AlignedInput>& decoded);

}  // namespace report
