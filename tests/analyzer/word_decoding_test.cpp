#include "analyzer/word_decoding.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "analyzer/word_review.h"

namespace analyzer {
namespace {

// Boundaries as multiples of a 10 ms element, so that a duration in tens of ms
// reads in elements.
morse::Boundaries boundaries() {
  morse::Boundaries b;
  b.dotDash.value = 2;
  b.dashLongDash.value = 4;
  b.longDashLongestDash.value = 6;
  b.elementSpaceElementLongSpace.value = 1.5;
  b.farnsworthLetterSpace.value = 2.5;
  b.farnsworthWordSpace.value = 5;
  return b;
}

constexpr float elementMs = 10;

// Feeds signed durations; returns the word text, or the pattern still open.
std::string decode(morse::CodeForm form, const std::vector<int>& durations, bool* ended = nullptr) {
  WordDecoder decoder{form, morse::codeTable(form), {}, {}};
  bool wordEnded = false;
  for (const int d : durations) {
    if (d > 0) {
      decodeMark(decoder, d, boundaries(), elementMs);
    } else {
      wordEnded = decodeSpace(decoder, -d, boundaries(), elementMs);
    }
  }
  if (ended) *ended = wordEnded;
  return decoder.text.empty() ? "pattern:" + decoder.pattern : decoder.text;
}

struct DecodeCase {
  morse::CodeForm form;
  std::vector<int> durations;
  std::string expected;
};

TEST(WordDecoding, SymbolsSpacesAndTheirBoundaries) {
  using F = morse::CodeForm;
  const std::vector<DecodeCase> cases{
      // C: dot, dot, element long space, dot.
      {F::American, {10, -10, 10, -20, 10, -60}, "C "},
      {F::American, {50, -60}, "L "},
      {F::American, {70, -60}, "0 "},
      {F::American, {10, -10, 10, -10, 30, -10, 10, -20, 30, -10, 10, -60}, "\" "},
      {F::American, {10, -10, 10, -10, 30, -10, 10, -20, 30, -10, 10, -10, 30, -10, 10, -60}, "\" "},
      // A mark on the dot to dash boundary is a dash, in both forms.
      {F::International, {20, -60}, "T "},
      {F::American, {20, -60}, "T "},
      {F::International, {10, -10, 30, -10, 30, -10, 10, -10, 30, -60}, "\x85 "},
      // A letter space closes the character, a space of 0 the word.
      {F::International, {10, -30, 30, 0}, "ET "},
      // Spaces exactly on the letter or the word boundary close nothing.
      {F::International, {10, -25, 10, -60}, "I "},
      {F::International, {10, -50}, "pattern:."},
      {F::International, {30, -30, 30, -30, 30, -30, 30, -30, 30, -60}, "TTTTT "},
      // No pattern matches: a backslash.
      {F::International, {10, -10, 10, -10, 10, -10, 10, -10, 10, -10, 10, -10, 10, -60}, "\\ "},
  };
  for (const DecodeCase& c : cases) {
    EXPECT_EQ(decode(c.form, c.durations), c.expected) << c.expected;
  }
}

TEST(WordDecoding, OnlyWordSpacesAndZerosEndTheWord) {
  bool ended = true;
  decode(morse::CodeForm::International, {10, -30}, &ended);
  EXPECT_FALSE(ended);
  decode(morse::CodeForm::International, {10, -51}, &ended);
  EXPECT_TRUE(ended);
  decode(morse::CodeForm::International, {10, 0}, &ended);
  EXPECT_TRUE(ended);
}

// The word total counts spaces (a 0 included) beyond the word boundary, and the walk
// ends at the last space beyond the letter boundary; marks count for neither, also
// when edited boundaries are negative.
TEST(WordReview, WordTotalAndWalkEndLookAtSpacesOnly) {
  struct Case {
    std::vector<std::int16_t> durations;  // positions 1..count
    float letterBoundary;
    float wordBoundary;
    int total;
    int walkEnd;
  };
  const std::vector<Case> cases{
      {{60, -60, 180, -400, 0}, 2.5f, 5, 1, 4},
      {{60, -60, 180, -400, 0}, -1, -1, 3, 5},
      {{60, -60, 180}, -1, -1, 1, 2},
      {{60, -60, 180, -200, 60, -60}, 2.5f, 5, 0, 4},
  };
  for (const Case& c : cases) {
    AnalyzerState state;
    state.recording.count = static_cast<int>(c.durations.size());
    state.recording.durations.insert(state.recording.durations.end(), c.durations.begin(), c.durations.end());
    state.boundaries.farnsworthLetterSpace.value = c.letterBoundary;
    state.boundaries.farnsworthWordSpace.value = c.wordBoundary;
    state.speeds.elementMs = 60;
    EXPECT_EQ(countWords(state), c.total) << c.wordBoundary;
    EXPECT_EQ(walkEnd(state), c.walkEnd) << c.letterBoundary;
  }
}

}  // namespace
}  // namespace analyzer
