// Every element of an analysed recording as the analyzer's word decoder read it:
// its class at the element width the decoder had then, and the character it
// became part of.
#pragma once

#include <string>
#include <vector>

#include "morse/element_class.h"
#include "report/recording_analysis.h"

namespace report {

struct ElementRecord {
  int position = 0;    // in the recording, from 1
  int word = -1;       // index of the reported word; -1 for elements after the last one
  int character = -1;  // index into DecodedRecording::characters; -1 for a space between characters
  bool mark = false;
  int ms = 0;  // positive
  morse::ElementClass elementClass = morse::ElementClass::Dot;
  float ratio = 0;  // ms over the element width it was decoded with; 0 when that is 0
};

struct DecodedCharacter {
  std::string text;      // "\" for a pattern that is no character
  std::string pattern;   // ".-" ...
  int word = 0;          // the reported word; one past the last for characters after the review's end
  int firstElement = 0;  // indexes into DecodedRecording::elements, its marks and inner spaces
  int lastElement = 0;
};

struct DecodedRecording {
  std::vector<ElementRecord> elements;  // positions 1 to count
  std::vector<DecodedCharacter> characters;
};

DecodedRecording decodeRecording(const RecordingAnalysis& analysis);

// The decoded characters, the words separated by one blank.
std::string decodedText(const DecodedRecording& decoded);

}  // namespace report
