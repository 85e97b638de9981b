// A decoded recording scored against the text that was meant: the two texts aligned
// character by character with their word gaps, the character accuracy, and, where
// the recording has as many marks as the text asks for, every element that fell
// into another class than the text asks for, with the boundary it crossed.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "report/decoded_recording.h"
#include "report/recording_analysis.h"

namespace report {

enum class AlignmentKind { Match, Substituted, Missing, Extra };

// One step of the alignment; a word gap is the text " ".
struct AlignedCharacter {
  AlignmentKind kind = AlignmentKind::Match;
  std::string intended;  // empty for an extra decoded character
  std::string decoded;   // empty for a missing one
};

struct ElementFault {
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

struct Score {
  std::string intendedText;  // upper case, words separated by one blank
  std::vector<std::string> intendedCharacters;
  std::string decodedText;
  std::vector<AlignedCharacter> alignment;
  int intendedCount = 0;  // characters, the gaps not counted
  int correctCount = 0;
  int errorCount = 0;             // substituted, missing and extra characters
  int gapErrorCount = 0;          // word gaps missing or extra
  float accuracy = 0;             // (intended - errors) / intended, at least 0
  bool elementsCompared = false;  // the mark counts agreed, so elements are explained
  std::vector<ElementFault> faults;
  std::map<std::string, int> totals;  // "element space read as letter space" -> 2
};

Score scoreAgainst(const RecordingAnalysis& analysis, const DecodedRecording& decoded, std::string_view text);

}  // namespace report
