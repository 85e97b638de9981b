#include "report/scoring.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <set>

#include "morse/code_table.h"
#include "report/class_names.h"

namespace report {
namespace {

using morse::ElementClass;

struct IntendedCharacter {
  std::string text;
  std::string_view pattern;
  int word = 0;
};

struct IntendedElement {
  ElementClass elementClass = ElementClass::Dot;
  int character = 0;
  int ordinal = 0;
};

// The characters of the text that the code form can send; anything else separates
// words, as it does for the fist generator.
std::vector<IntendedCharacter> intendedCharacters(morse::CodeTable table, std::string_view text) {
  std::vector<IntendedCharacter> characters;
  int word = 0;
  bool gap = false;
  for (char raw : text) {
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(raw)));
    const std::string_view pattern = morse::lookupPattern(table, std::string_view(&c, 1));
    if (pattern.empty()) {
      gap = !characters.empty();
      continue;
    }
    if (gap) ++word;
    gap = false;
    characters.push_back({std::string(1, c), pattern, word});
  }
  return characters;
}

std::vector<IntendedElement> intendedElements(const std::vector<IntendedCharacter>& characters) {
  std::vector<IntendedElement> elements;
  for (std::size_t ci = 0; ci < characters.size(); ++ci) {
    const int character = static_cast<int>(ci);
    std::map<ElementClass, int> seen;
    auto add = [&](ElementClass c) { elements.push_back({c, character, ++seen[c]}); };
    if (ci > 0) {
      const bool newWord = characters[ci].word != characters[ci - 1].word;
      elements.push_back({newWord ? ElementClass::WordSpace : ElementClass::LetterSpace, character - 1, 1});
    }
    const std::string_view pattern = characters[ci].pattern;
    bool first = true;
    bool longSpace = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
      if (pattern[i] == ' ') {
        longSpace = true;
        continue;
      }
      if (!first) add(longSpace ? ElementClass::ElementLongSpace : ElementClass::ElementSpace);
      first = false;
      longSpace = false;
      if (pattern[i] == '.') {
        add(ElementClass::Dot);
      } else if (pattern[i] == '-') {
        add(ElementClass::Dash);
      } else if (pattern.substr(i, 2) == "__") {
        add(ElementClass::LongestDash);
        ++i;
      } else {
        add(ElementClass::LongDash);
      }
    }
  }
  return elements;
}

// Decoded characters with a blank between words, each one a token.
std::vector<std::string> decodedTokens(const DecodedRecording& decoded) {
  std::vector<std::string> tokens;
  for (std::size_t i = 0; i < decoded.characters.size(); ++i) {
    if (i > 0 && decoded.characters[i].word != decoded.characters[i - 1].word) tokens.emplace_back(" ");
    tokens.push_back(decoded.characters[i].text);
  }
  return tokens;
}

std::vector<std::string> intendedTokens(const std::vector<IntendedCharacter>& characters) {
  std::vector<std::string> tokens;
  for (std::size_t i = 0; i < characters.size(); ++i) {
    if (i > 0 && characters[i].word != characters[i - 1].word) tokens.emplace_back(" ");
    tokens.push_back(characters[i].text);
  }
  return tokens;
}

// Least-edit alignment; a character never stands for a gap, so a lost gap shows as
// a missing gap and an extra one as an extra gap.
std::vector<AlignedCharacter> align(const std::vector<std::string>& intended, const std::vector<std::string>& decoded) {
  const std::size_t n = intended.size();
  const std::size_t m = decoded.size();
  enum Step : std::uint8_t { Diagonal, Up, Left };
  std::vector<std::uint8_t> steps((n + 1) * (m + 1));
  std::vector<int> previous(m + 1);
  std::vector<int> current(m + 1);
  for (std::size_t j = 0; j <= m; ++j) {
    previous[j] = static_cast<int>(j);
    steps[j] = Left;
  }
  for (std::size_t i = 1; i <= n; ++i) {
    current[0] = static_cast<int>(i);
    steps[i * (m + 1)] = Up;
    for (std::size_t j = 1; j <= m; ++j) {
      const bool same = intended[i - 1] == decoded[j - 1];
      const bool mixed = (intended[i - 1] == " ") != (decoded[j - 1] == " ");
      const int diagonal = mixed ? previous[j - 1] + 3 : previous[j - 1] + (same ? 0 : 1);
      const int up = previous[j] + 1;
      const int left = current[j - 1] + 1;
      int best = diagonal;
      Step step = Diagonal;
      if (up < best) best = up, step = Up;
      if (left < best) best = left, step = Left;
      current[j] = best;
      steps[i * (m + 1) + j] = step;
    }
    std::swap(previous, current);
  }
  std::vector<AlignedCharacter> out;
  std::size_t i = n;
  std::size_t j = m;
  while (i > 0 || j > 0) {
    const std::uint8_t step = i == 0 ? std::uint8_t{Left} : (j == 0 ? std::uint8_t{Up} : steps[i * (m + 1) + j]);
    if (step == Diagonal) {
      const bool same = intended[i - 1] == decoded[j - 1];
      out.push_back({same ? AlignmentKind::Match : AlignmentKind::Substituted, intended[i - 1], decoded[j - 1]});
      --i, --j;
    } else if (step == Up) {
      out.push_back({AlignmentKind::Missing, intended[i - 1], ""});
      --i;
    } else {
      out.push_back({AlignmentKind::Extra, "", decoded[j - 1]});
      --j;
    }
  }
  std::reverse(out.begin(), out.end());
  return out;
}

std::string oneDecimal(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
  return text;
}

// The decoded characters that elements first..last became, in order, "S+E".
std::string readAs(const DecodedRecording& decoded, int first, int last) {
  std::string text;
  int previous = -1;
  for (int i = first; i <= last; ++i) {
    const int c = decoded.elements[static_cast<std::size_t>(i)].character;
    if (c < 0 || c == previous) continue;
    if (!text.empty()) text += "+";
    text += decoded.characters[static_cast<std::size_t>(c)].text;
    previous = c;
  }
  return text.empty() ? "nothing" : text;
}

// "the third", "the 12th", "the 21st"
std::string ordinalWord(int n) {
  static constexpr std::array<std::string_view, 10> words{"first", "second",  "third",  "fourth", "fifth",
                                                          "sixth", "seventh", "eighth", "ninth",  "tenth"};
  if (n >= 1 && n <= 10) return "the " + std::string(words[static_cast<std::size_t>(n - 1)]);
  const bool teen = n % 100 >= 11 && n % 100 <= 13;
  const char* suffix = teen ? "th" : n % 10 == 1 ? "st" : n % 10 == 2 ? "nd" : n % 10 == 3 ? "rd" : "th";
  return "the " + std::to_string(n) + suffix;
}

}  // namespace

Score scoreAgainst(const RecordingAnalysis& analysis, const DecodedRecording& decoded, std::string_view text) {
  Score score;
  const std::vector<IntendedCharacter> characters = intendedCharacters(analysis.codeTable, text);
  for (const IntendedCharacter& c : characters) score.intendedCharacters.push_back(c.text);
  const std::vector<std::string> wanted = intendedTokens(characters);
  const std::vector<std::string> got = decodedTokens(decoded);
  for (const std::string& t : wanted) score.intendedText += t;
  for (const std::string& t : got) score.decodedText += t;

  score.alignment = align(wanted, got);
  score.intendedCount = static_cast<int>(characters.size());
  for (const AlignedCharacter& a : score.alignment) {
    const bool gap = (a.intended.empty() || a.intended == " ") && (a.decoded.empty() || a.decoded == " ");
    if (gap) {
      if (a.kind != AlignmentKind::Match) ++score.gapErrorCount;
      continue;
    }
    if (a.kind == AlignmentKind::Match) {
      ++score.correctCount;
    } else {
      ++score.errorCount;
    }
  }
  score.accuracy = score.intendedCount > 0 ? static_cast<float>(std::max(0, score.intendedCount - score.errorCount)) /
                                                 static_cast<float>(score.intendedCount)
                                           : (score.errorCount == 0 ? 1.0f : 0.0f);

  // The recording's elements from its first mark to its last, marks and spaces taking
  // turns; only then do they pair off one to one with the text's.
  const std::vector<IntendedElement> wantedElements = intendedElements(characters);
  std::vector<int> actual;
  for (std::size_t i = 0; i < decoded.elements.size(); ++i) {
    if (actual.empty() && !decoded.elements[i].mark) continue;
    actual.push_back(static_cast<int>(i));
  }
  while (!actual.empty() && !decoded.elements[static_cast<std::size_t>(actual.back())].mark) actual.pop_back();
  bool alternating = actual.size() == wantedElements.size();
  for (std::size_t k = 0; alternating && k < actual.size(); ++k) {
    alternating =
        decoded.elements[static_cast<std::size_t>(actual[k])].mark == morse::isMark(wantedElements[k].elementClass);
  }
  score.elementsCompared = alternating;
  if (!alternating) return score;

  // Where each intended character's marks lie among the recording's elements.
  std::vector<std::pair<int, int>> spans(characters.size(), {-1, -1});
  for (std::size_t k = 0; k < actual.size(); ++k) {
    const IntendedElement& w = wantedElements[k];
    if (w.elementClass == ElementClass::LetterSpace || w.elementClass == ElementClass::WordSpace) continue;
    auto& span = spans[static_cast<std::size_t>(w.character)];
    if (span.first < 0) span.first = actual[k];
    span.second = actual[k];
  }
  for (std::size_t k = 0; k < actual.size(); ++k) {
    const IntendedElement& w = wantedElements[k];
    const ElementRecord& e = decoded.elements[static_cast<std::size_t>(actual[k])];
    if (e.elementClass == w.elementClass) continue;
    ElementFault fault;
    fault.character = w.character;
    fault.ordinal = w.ordinal;
    fault.intended = w.elementClass;
    fault.read = e.elementClass;
    fault.element = actual[k];
    fault.ms = e.ms;
    fault.ratio = e.ratio;
    const morse::Boundaries& boundaries =
        e.word >= 0 ? analysis.words[static_cast<std::size_t>(e.word)].report.boundaries : analysis.overall.boundaries;
    if (const std::optional<ElementClass> upper = boundaryCrossed(analysis.form, w.elementClass, e.elementClass)) {
      fault.boundary = boundaryName(*upper);
      fault.boundaryElements = morse::classLimit(boundaries, analysis.form, *upper);
    }
    const auto c = static_cast<std::size_t>(w.character);
    const bool between = w.elementClass == ElementClass::LetterSpace || w.elementClass == ElementClass::WordSpace;
    std::string who = characters[c].text;
    int first = spans[c].first;
    int last = spans[c].second;
    std::string which = ordinalWord(w.ordinal) + " " + std::string(className(w.elementClass));
    if (between) {
      who += " " + characters[c + 1].text;
      last = spans[c + 1].second;
      which = "the " + std::string(className(w.elementClass)) + " after " + characters[c].text;
    }
    fault.readAs = readAs(decoded, first, last);
    fault.explanation = who + " read as " + fault.readAs + ": " + which + ", " + oneDecimal(e.ratio) + " elements, ";
    if (!fault.boundary.empty()) {
      fault.explanation += "crossed the " + fault.boundary + " " + morse::boundaryText(fault.boundaryElements) + " (" +
                           std::string(className(e.elementClass)) + ")";
    } else {
      fault.explanation += "read as " + std::string(className(e.elementClass));
    }
    ++score.totals[std::string(className(w.elementClass)) + " read as " + std::string(className(e.elementClass))];
    score.faults.push_back(std::move(fault));
  }
  return score;
}

}  // namespace report
