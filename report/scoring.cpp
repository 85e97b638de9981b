/*
 * Scores a decoded recording against the intended text and explains in words what went wrong. The
 * two texts are aligned first, and the resulting steps index everything that follows: the step
 * texts, the counts, and the faults and mistakes. Counting needs the steps alone, while the
 * explanations also need the elements paired with the text, and they read the intended characters
 * and step texts already stored in the score, so those must be filled before. A misread element
 * ends as a timing fault with the boundary it crossed, or is absorbed into a wrong-letter mistake.
 */
#include "report/scoring.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "report/class_names.h"
#include "report/element_pairing.h"

namespace report {
namespace {

using morse::ElementClass;

// Keeps one input per character in the same order, because the positions in the alignment steps
// are used later to index the characters of the text directly. The overload for the decoded side
// keeps the same rule.
std::vector<AlignedInput> inputsOf(const IntendedText& text) {
  std::vector<AlignedInput> inputs;
  for (const TextCharacter& c : text.characters) inputs.push_back({c.text, std::string(c.pattern), c.word});
  return inputs;
}

std::vector<AlignedInput> inputsOf(const DecodedRecording& decoded) {
  std::vector<AlignedInput> inputs;
  for (const DecodedCharacter& c : decoded.characters) inputs.push_back({c.text, c.pattern, c.word});
  return inputs;
}

// A blank goes in wherever the word index changes between neighbours, but not before the first
// character taken, so a range that opens a word has no leading blank. A count of 0 gives an empty
// string.
template <typename Characters>
std::string textOf(const Characters& characters, int first, int count) {
  std::string text;
  for (int k = first; k < first + count; ++k) {
    const auto at = static_cast<std::size_t>(k);
    if (k > first && characters[at].word != characters[at - 1].word) text += " ";
    text += characters[at].text;
  }
  return text;
}

// Letters run together or split cost one error for each space read into the
// letters; the word gaps they swallowed or made are gap errors.
void countSteps(Score& score, const IntendedText& text, const DecodedRecording& decoded) {
  score.intendedCount = static_cast<int>(text.characters.size());
  // Words are numbered from 0, so the last character's word index is the number of gaps: three
  // words end at index 2 and have 2 gaps.
  score.gapCount = text.characters.empty() ? 0 : text.characters.back().word;
  int rightGaps = 0;
  int extraGaps = 0;
  for (const AlignmentStep& s : score.alignment) {
    switch (s.kind) {
      case StepKind::Match:
        ++score.correctCount;
        break;
      case StepKind::GapMoved:
        // The letter itself is right, so it counts as correct; the misplaced gap is an error and
        // is not added to the right gaps.
        ++score.correctCount, ++score.gapErrorCount;
        break;
      case StepKind::Gap:
        ++rightGaps;
        break;
      case StepKind::GapExtra:
        ++extraGaps, ++score.gapErrorCount;
        break;
      case StepKind::GapMissing:
        ++score.gapErrorCount;
        break;
      case StepKind::Substituted:
      case StepKind::LeftOut:
      case StepKind::Extra:
        ++score.errorCount;
        break;
      case StepKind::RunTogether: {
        const auto first = static_cast<std::size_t>(s.intendedFirst);
        const auto last = static_cast<std::size_t>(s.intendedFirst + s.intendedCount - 1);
        // Three letters run together into one cost 2 errors. Any word gaps between them are
        // already part of the text's gap count, so they lower the spacing accuracy just by not
        // being counted as right.
        score.errorCount += s.intendedCount - 1;
        score.gapErrorCount += text.characters[last].word - text.characters[first].word;
        break;
      }
      case StepKind::Split: {
        const auto first = static_cast<std::size_t>(s.decodedFirst);
        const auto last = static_cast<std::size_t>(s.decodedFirst + s.decodedCount - 1);
        const int gaps = decoded.characters[last].word - decoded.characters[first].word;
        score.errorCount += s.decodedCount - 1;
        score.gapErrorCount += gaps;
        // Gaps made inside a split letter are not in the text's gap count, so they must also join
        // the extra ones to enlarge the divisor of the spacing accuracy.
        extraGaps += gaps;
        break;
      }
    }
  }
  // Extra letters can push the errors above the intended count, hence the floor at 0: 10 letters
  // with 3 errors give 0.7, with 12 errors 0. An empty text gives 0 rather than a division by
  // zero.
  score.accuracy = score.intendedCount > 0 ? static_cast<float>(std::max(0, score.intendedCount - score.errorCount)) /
                                                 static_cast<float>(score.intendedCount)
                                           : 0.0f;
  // With 4 gaps in the text, 3 of them right and 1 extra, the result is 3 / 5 = 0.6. Without any
  // gap on either side the value stays unset, which differs from an accuracy of 0.
  if (score.gapCount + extraGaps > 0) {
    score.wordSpacingAccuracy = static_cast<float>(rightGaps) / static_cast<float>(score.gapCount + extraGaps);
  }
}

std::string oneDecimal(float value) {
  // The size passed to snprintf bounds the write, so a huge value is cut short instead of
  // overrunning the buffer.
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
    // Elements that belong to no character have a negative index and are passed over without
    // resetting the previous one, so a character is named once for its run: indices 4, 4, -1, 5
    // give two names joined by "+".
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
  // Taken modulo 100 so that 111 to 113 also get "th"; the last digit alone would give "111st".
  const bool teen = n % 100 >= 11 && n % 100 <= 13;
  const char* suffix = teen ? "th" : n % 10 == 1 ? "st" : n % 10 == 2 ? "nd" : n % 10 == 3 ? "rd" : "th";
  return "the " + std::to_string(n) + suffix;
}

// An element inside a word is judged by the boundaries of that word's own pass, one outside any
// word by those of the whole recording. The result refers into the analysis, which must outlive
// it.
const morse::Boundaries& boundariesOf(const RecordingAnalysis& analysis, const ElementRecord& e) {
  return e.word >= 0 ? analysis.words[static_cast<std::size_t>(e.word)].report.boundaries : analysis.overall.boundaries;
}

// The width in elements the fist gives a class: its average in the whole recording,
// else the settings' width.
float typicalWidth(const RecordingAnalysis& analysis, ElementClass c) {
  const PassRecord& overall = analysis.overall;
  const float unit = overall.figures.unitEstimate;
  const analyzer::ClassStats& stats = overall.stats[c];
  // An average of 180 ms with a unit of 60 ms gives 3.0 elements. The checks keep out an empty
  // class and a division by a zero unit.
  if (stats.count > 0 && unit > 0 && stats.average > 0) return stats.average / unit;
  return analysis.widths.width[c];
}

// An element read into another class sits nearer that class's own width than the
// boundary it is across: it was sent as that class, not mistimed.
bool sentAsRead(const RecordingAnalysis& analysis, const PairedElement& p, const ElementRecord& e) {
  const std::optional<ElementClass> upper = boundaryCrossed(analysis.form, p.intended, e.elementClass);
  const float typical = typicalWidth(analysis, e.elementClass);
  // Written as negated comparisons so that NaN is refused too; the logarithms below need positive
  // values.
  if (!upper || !(e.ratio > 0) || !(typical > 0)) return false;
  const float boundary = morse::classLimit(boundariesOf(analysis, e), analysis.form, *upper);
  if (!(boundary > 0)) return false;
  // Distances are compared as proportions, so the tipping point is the geometric mean. With a
  // typical width of 3 and a boundary at 2 it lies near 2.45: a width of 2.6 counts as sent that
  // way, 2.3 as mistimed.
  return std::fabs(std::log(e.ratio / typical)) < std::fabs(std::log(e.ratio / boundary));
}

ElementFault faultOf(const RecordingAnalysis& analysis, const DecodedRecording& decoded, const Score& score,
                     const PairedElement& p) {
  const ElementRecord& e = decoded.elements[static_cast<std::size_t>(p.element)];
  ElementFault fault;
  fault.step = p.step;
  fault.character = p.character;
  fault.ordinal = p.ordinal;
  fault.intended = p.intended;
  fault.read = e.elementClass;
  fault.element = p.element;
  fault.ms = e.ms;
  fault.ratio = e.ratio;
  // Without a crossed boundary the name stays empty, and the explanation below then gives just the
  // class that was read.
  if (const std::optional<ElementClass> upper = boundaryCrossed(analysis.form, p.intended, e.elementClass)) {
    fault.boundary = boundaryName(*upper);
    fault.boundaryElements = morse::classLimit(boundariesOf(analysis, e), analysis.form, *upper);
  }
  const auto c = static_cast<std::size_t>(p.character);
  std::string who = score.intendedCharacters[c];
  std::string which = ordinalWord(p.ordinal) + " " + std::string(className(p.intended));
  // A space between two characters is filed under the one before it, so that character must have a
  // successor in the text. Both are named, as in "J O", and the space is told by the letter it
  // follows instead of by an ordinal.
  if (p.between) {
    who += " " + score.intendedCharacters[c + 1];
    which = "the " + std::string(className(p.intended)) + " after " + score.intendedCharacters[c];
  }
  fault.readAs = readAs(decoded, p.readFirst, p.readLast);
  fault.explanation = who + " read as " + fault.readAs + ": " + which + ", " + oneDecimal(e.ratio) + " elements, ";
  if (!fault.boundary.empty()) {
    fault.explanation += "crossed the " + fault.boundary + " " + morse::boundaryText(fault.boundaryElements) + " (" +
                         std::string(className(e.elementClass)) + ")";
  } else {
    fault.explanation += "read as " + std::string(className(e.elementClass));
  }
  return fault;
}

void addMistake(Score& score, MistakeKind kind, int step, std::string explanation) {
  // The map starts a missing key at 0, so the first mistake of a kind yields 1.
  ++score.totals[std::string(mistakeName(kind))];
  score.mistakes.push_back({kind, step, std::move(explanation)});
}

// The words around a gap step: the intended character before it, for "after E".
std::string characterBefore(const Score& score, const AlignmentStep& s) {
  if (s.intendedFirst <= 0) return "";
  return score.intendedCharacters[static_cast<std::size_t>(s.intendedFirst - 1)];
}

// Every paired element read into another class is a timing fault, except in a
// swapped letter whose differing elements were all sent as what they were read as.
void explainSteps(Score& score, const IntendedText& text, const RecordingAnalysis& analysis,
                  const DecodedRecording& decoded, const ElementPairing& pairing) {
  // Both lists get one entry per step up front, since they are written by step index and not in
  // order.
  score.timingStep.assign(score.alignment.size(), false);
  std::vector<std::vector<PairedElement>> differing(score.alignment.size());
  for (const PairedElement& p : pairing.elements) {
    ++score.elementsPaired;
    // Recorded before the class is compared, so the widths include the elements that were read
    // correctly.
    score.pairedRatios[p.intended].push_back(decoded.elements[static_cast<std::size_t>(p.element)].ratio);
    if (decoded.elements[static_cast<std::size_t>(p.element)].elementClass != p.intended) {
      differing[static_cast<std::size_t>(p.step)].push_back(p);
    }
  }
  for (std::size_t k = 0; k < score.alignment.size(); ++k) {
    const AlignmentStep& s = score.alignment[k];
    const int step = static_cast<int>(k);
    std::vector<PairedElement>& faults = differing[k];
    const StepText& t = score.stepTexts[k];
    if (s.kind == StepKind::Substituted) {
      // Spaces between characters have no say in whether the letter was swapped, so they pass.
      // With no differing elements this is true as well, which is why the next test asks for at
      // least one of the letter's own.
      const bool sent = std::all_of(faults.begin(), faults.end(), [&](const PairedElement& p) {
        return p.between || sentAsRead(analysis, p, decoded.elements[static_cast<std::size_t>(p.element)]);
      });
      const bool ownElementsDiffer =
          std::any_of(faults.begin(), faults.end(), [](const PairedElement& p) { return !p.between; });
      // A step whose elements could not be lined up has no element-by-element explanation and is a
      // wrong letter outright.
      if (!pairing.lined[k] || (sent && ownElementsDiffer)) {
        addMistake(score, MistakeKind::WrongLetter, step, "sent " + t.decoded + " for " + t.intended);
        // The letter's own elements are now accounted for by the mistake; faults of the spaces
        // between characters remain and are still reported below.
        std::erase_if(faults, [](const PairedElement& p) { return !p.between; });
      }
    } else if (s.kind == StepKind::LeftOut) {
      addMistake(score, MistakeKind::LeftOut, step, t.intended + " left out");
    } else if (s.kind == StepKind::Extra) {
      addMistake(score, MistakeKind::Extra, step, "extra " + t.decoded);
    } else if (s.kind == StepKind::GapMoved) {
      const auto at = static_cast<std::size_t>(s.intendedFirst);
      // The text has its gap before this letter, so the gap came one letter late; otherwise it
      // belongs after the letter and came early.
      const bool late = at > 0 && text.characters[at].word != text.characters[at - 1].word;
      const std::string& letter = score.intendedCharacters[at];
      addMistake(score, MistakeKind::GapMoved, step,
                 late ? "word gap sent after " + letter + " instead of before it"
                      : "word gap sent before " + letter + " instead of after it");
    } else if ((s.kind == StepKind::GapMissing || s.kind == StepKind::GapExtra) && !pairing.gapExplained[k]) {
      // Empty when the gap stands before the first letter, and the explanation then ends without
      // "after".
      const std::string after = characterBefore(score, s);
      addMistake(score, s.kind == StepKind::GapMissing ? MistakeKind::GapMissing : MistakeKind::GapExtra, step,
                 std::string(s.kind == StepKind::GapMissing ? "word gap left out" : "extra word gap") +
                     (after.empty() ? "" : " after " + after));
    }
    // Runs for each kind of step, so a step can carry both a letter mistake and timing faults.
    for (const PairedElement& p : faults) {
      ElementFault fault = faultOf(analysis, decoded, score, p);
      ++score.totals[std::string(className(fault.intended)) + " read as " + std::string(className(fault.read))];
      score.timingStep[static_cast<std::size_t>(p.step)] = true;
      score.faults.push_back(std::move(fault));
    }
  }
}

StepText stepText(const IntendedText& text, const DecodedRecording& decoded, const AlignmentStep& s) {
  switch (s.kind) {
    case StepKind::Gap:
      return {" ", " "};
    case StepKind::GapMissing:
      return {" ", ""};
    case StepKind::GapExtra:
      return {"", " "};
    case StepKind::GapMoved: {
      const auto at = static_cast<std::size_t>(s.intendedFirst);
      const std::string& letter = text.characters[at].text;
      const bool late = at > 0 && text.characters[at].word != text.characters[at - 1].word;
      return late ? StepText{" " + letter, letter + " "} : StepText{letter + " ", " " + letter};
    }
    default:
      return {textOf(text.characters, s.intendedFirst, s.intendedCount),
              textOf(decoded.characters, s.decodedFirst, s.decodedCount)};
  }
}

}  // namespace

// These strings are keys of the totals as well as wording, so changing one changes the key under
// which its mistakes are counted.
std::string_view mistakeName(MistakeKind kind) {
  switch (kind) {
    case MistakeKind::LeftOut:
      return "letter left out";
    case MistakeKind::Extra:
      return "extra letter";
    case MistakeKind::WrongLetter:
      return "wrong letter";
    case MistakeKind::GapMoved:
      return "word gap moved";
    case MistakeKind::GapMissing:
      return "word gap left out";
    case MistakeKind::GapExtra:
      return "extra word gap";
  }
  return "";
}

Score scoreAgainst(const RecordingAnalysis& analysis, const DecodedRecording& decoded, const IntendedText& text) {
  Score score;
  for (const TextCharacter& c : text.characters) score.intendedCharacters.push_back(c.text);
  score.intendedText = textOf(text.characters, 0, static_cast<int>(text.characters.size()));
  score.decodedText = textOf(decoded.characters, 0, static_cast<int>(decoded.characters.size()));
  score.alignment = alignCharacters(inputsOf(text), inputsOf(decoded));
  for (const AlignmentStep& s : score.alignment) score.stepTexts.push_back(stepText(text, decoded, s));
  countSteps(score, text, decoded);
  explainSteps(score, text, analysis, decoded, pairElements(text, decoded, score.alignment));
  return score;
}

}  // namespace report
