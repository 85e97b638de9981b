// Decoding the elements of a recording into the characters of one word at a time,
// with the boundaries of the last pass times the element width of the moment.
#pragma once

#include <string>

#include "morse/code_form.h"
#include "morse/code_table.h"
#include "morse/timing_model.h"

namespace analyzer {

struct WordDecoder {
  morse::CodeForm form = morse::CodeForm::International;
  morse::CodeTable table;
  std::string pattern;  // symbols of the character being built
  std::string text;     // characters of the word so far; a finished word ends with " "
};

// Appends the symbol of a mark: "." "-" "_" "__" (International "." "-"); a mark on a
// boundary belongs to the longer class.
void decodeMark(WordDecoder& decoder, int markMs, const morse::Boundaries& boundaries, float elementMs);

// An element long space (American) adds " " to the pattern, a letter space closes
// the character, a word space or a space of 0 closes the character and the word.
// A space exactly on a boundary changes nothing. Returns whether the word ended.
bool decodeSpace(WordDecoder& decoder, int spaceMs, const morse::Boundaries& boundaries, float elementMs);

}  // namespace analyzer
