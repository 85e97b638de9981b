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
  auto below = [&](const morse::Boundary& b) { return !morse::inUpperClass(d, b.value, elementMs); };
  if (below(boundaries.dotDash)) {
    decoder.pattern += ".";
  } else if (decoder.form == morse::CodeForm::International || below(boundaries.dashLongDash)) {
    decoder.pattern += "-";
  } else if (below(boundaries.longDashLongestDash)) {
    decoder.pattern += "_";
  } else {
    decoder.pattern += "__";
  }
}

bool decodeSpace(WordDecoder& decoder, int spaceMs, const morse::Boundaries& boundaries, float elementMs) {
  const auto s = static_cast<float>(spaceMs);
  const float letterMs = morse::boundaryMs(boundaries.farnsworthLetterSpace.value, elementMs);
  const float wordMs = morse::boundaryMs(boundaries.farnsworthWordSpace.value, elementMs);
  if (decoder.form == morse::CodeForm::American &&
      morse::boundaryMs(boundaries.elementSpaceElementLongSpace.value, elementMs) < s && s < letterMs) {
    decoder.pattern += " ";
  }
  if (letterMs < s && s < wordMs) closeCharacter(decoder);
  if (s > wordMs || spaceMs == 0) {
    closeCharacter(decoder);
    decoder.text += " ";
    return true;
  }
  return false;
}

}  // namespace analyzer
