/*
 * Turns durations into text in two stages: marks and long spaces collect symbols in the pattern,
 * and a longer space looks the pattern up and adds the character to the word. The decoder carries
 * both between calls, so elements must arrive in recording order. The caller takes the text and
 * clears it when a word ends.
 */
#include "analyzer/word_decoding.h"

namespace analyzer {
namespace {

void closeCharacter(WordDecoder& decoder) {
  decoder.text += morse::lookupCharacter(decoder.table, decoder.pattern);
  decoder.pattern.clear();
}

}  // namespace

void decodeMark(WordDecoder& decoder, int markMs, const morse::Boundaries& boundaries, float elementMs) {
  const auto d = static_cast<float>(markMs);
  // The first class whose next longer class the mark does not reach.
  const auto marks = morse::marksOf(decoder.form);
  std::size_t i = 0;
  // Climbs one class at a time and stops at the first boundary not reached, so the marks must be
  // listed from shortest to longest.
  while (i + 1 < marks.size() &&
         morse::inUpperClass(d, morse::boundaryBelow(boundaries, decoder.form, marks[i + 1].elementClass).value,
                             elementMs)) {
    ++i;
  }
  decoder.pattern += marks[i].symbol;
}

bool decodeSpace(WordDecoder& decoder, int spaceMs, const morse::Boundaries& boundaries, float elementMs) {
  const auto s = static_cast<float>(spaceMs);
  const float letterMs = morse::boundaryMs(boundaries.farnsworthLetterSpace.value, elementMs);
  const float wordMs = morse::boundaryMs(boundaries.farnsworthWordSpace.value, elementMs);
  const morse::ClassDescription* longSpace = morse::findClass(decoder.form, morse::ElementClass::ElementLongSpace);
  if (longSpace && morse::boundaryMs(boundaries.elementSpaceElementLongSpace.value, elementMs) < s && s < letterMs) {
    decoder.pattern += longSpace->symbol;
  }
  // With boundaries of 2 and 5 and an element of 60 ms, a space of 180 closes the character, 420
  // ends the word, and 120 or 300 does neither.
  if (letterMs < s && s < wordMs) closeCharacter(decoder);
  if (s > wordMs || spaceMs == 0) {
    closeCharacter(decoder);
    decoder.text += " ";
    return true;
  }
  return false;
}

}  // namespace analyzer
