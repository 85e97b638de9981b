// The elements of the stretches where the two texts line up, paired one to one:
// each letter that matches, is swapped for one of as many elements, runs into the
// next or splits in two, with the space before it when the letter before lines up
// too.
#pragma once

#include <vector>

#include "morse/element_class.h"
#include "report/alignment.h"
#include "report/decoded_recording.h"
#include "report/intended_text.h"

namespace report {

struct PairedElement {
  int step = 0;       // the alignment step it belongs to; a space between two steps belongs to the later
  int character = 0;  // the intended character it belongs to, or follows when `between`
  int ordinal = 0;    // the how-manieth of its class in that character, from 1
  morse::ElementClass intended = morse::ElementClass::Dot;
  int element = 0;       // index into DecodedRecording::elements
  bool between = false;  // the letter or word space after `character`
  int readFirst = 0;     // the decoded elements of the steps around it
  int readLast = 0;
};

struct ElementPairing {
  std::vector<PairedElement> elements;
  std::vector<bool> lined;         // per step: its elements are paired
  std::vector<bool> gapExplained;  // per step: a gap step whose space was paired
};

ElementPairing pairElements(const IntendedText& text, const DecodedRecording& decoded,
                            const std::vector<AlignmentStep>& steps);

}  // namespace report
