// A decoded recording scored against the text that was meant: the two texts aligned
// letter by letter (report/alignment.h), the character and word-spacing accuracy,
// every element of a stretch that lines up paired with the one the text asks for,
// each element that fell into another class explained by the boundary it crossed,
// and the letter mistakes named as such.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "report/alignment.h"
#include "report/decoded_recording.h"
#include "report/intended_text.h"
#include "report/recording_analysis.h"

namespace report {

struct ElementFault {
  int step = 0;       // index into Score::alignment
  int character = 0;  // index into Score::intendedCharacters: the one the element belongs to or follows
  int ordinal = 0;    // the how-manieth element of its class in that character, from 1
  morse::ElementClass intended = morse::ElementClass::Dot;
  morse::ElementClass read = morse::ElementClass::Dot;
  int element = 0;  // index into DecodedRecording::elements
  int ms = 0;
  float ratio = 0;
  std::string boundary;  // "letter-space boundary"
  float boundaryElements = 0;
  std::string readAs;       // the decoded characters those elements became, "S+E"
  std::string explanation;  // "H read as S+E: the third element space, 2.6 elements, ..."
};

enum class MistakeKind { LeftOut, Extra, WrongLetter, GapMoved, GapMissing, GapExtra };

// A mistake of the letters sent rather than of their timing.
struct LetterMistake {
  MistakeKind kind = MistakeKind::WrongLetter;
  int step = 0;             // index into Score::alignment
  std::string explanation;  // "I left out", "extra T", "sent K for R"
};

// What a step covers of either text, a word gap as " ": "JO" and "\\" for two
// letters run together, " F" and "F " for a gap sent one letter late.
struct StepText {
  std::string intended;
  std::string decoded;
};

struct Score {
  std::string intendedText;  // upper case, words separated by one blank
  std::vector<std::string> intendedCharacters;
  std::string decodedText;
  std::vector<AlignmentStep> alignment;
  std::vector<StepText> stepTexts;  // per step
  // Per step: its elements were paired with the text's and a timing fault explains it.
  std::vector<bool> timingStep;
  int intendedCount = 0;  // characters, the gaps not counted
  int correctCount = 0;
  int errorCount = 0;     // one per letter wrong, left out or extra, and per space that joined or split letters
  int gapCount = 0;       // word gaps of the text
  int gapErrorCount = 0;  // word gaps missing, extra or moved
  float accuracy = 0;     // (intended - errors) / intended, at least 0
  // Right gaps over the text's gaps and the extra ones; none without either.
  std::optional<float> wordSpacingAccuracy;
  int elementsPaired = 0;
  // The width in elements of every paired element, by the class the text asks for.
  morse::PerClass<std::vector<float>> pairedRatios{};
  std::vector<ElementFault> faults;
  std::vector<LetterMistake> mistakes;
  std::map<std::string, int> totals;  // "element space read as letter space" -> 2, "letter left out" -> 1
};

Score scoreAgainst(const RecordingAnalysis& analysis, const DecodedRecording& decoded, const IntendedText& text);

// The key of Score::totals for a letter mistake: "letter left out", ...
std::string_view mistakeName(MistakeKind kind);

}  // namespace report
