/*
 * Works out which decoded element answers to which element of the intended text, going by the
 * steps of the alignment. A first pass expands each pairable step into the elements its characters
 * ask for and accepts the step only if the decoded marks and spaces agree in number and kind. A
 * second pass takes the accepted steps and their spans and pairs the single space between
 * neighbours, so it has to run after the first. Those spaces therefore stand at the end of the
 * result, not in order of time.
 */
#include "report/element_pairing.h"

#include <map>
#include <optional>

namespace report {
namespace {

using morse::ElementClass;

struct Expected {
  ElementClass elementClass = ElementClass::Dot;
  int character = 0;
  int ordinal = 0;
  bool between = false;
};

// The elements the text asks for in characters first..first+count-1, with the
// spaces between them.
std::vector<Expected> expectedElements(const IntendedText& text, int first, int count) {
  std::vector<Expected> elements;
  for (int ci = first; ci < first + count; ++ci) {
    const TextCharacter& c = text.characters[static_cast<std::size_t>(ci)];
    if (ci > first) {
      const bool newWord = c.word != text.characters[static_cast<std::size_t>(ci - 1)].word;
      elements.push_back({newWord ? ElementClass::WordSpace : ElementClass::LetterSpace, ci - 1, 1, true});
    }
    std::map<ElementClass, int> seen;
    // The counts start afresh for each character, and so do the ordinals: ".-." gives Dot 1,
    // ElementSpace 1, Dash 1, ElementSpace 2, Dot 2.
    auto add = [&](ElementClass e) { elements.push_back({e, ci, ++seen[e], false}); };
    const std::string_view pattern = c.pattern;
    bool firstElement = true;
    bool longSpace = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
      if (pattern[i] == ' ') {
        // A blank in the pattern adds no element of its own but makes the next space a long one:
        // ".. ." yields Dot, ElementSpace, Dot, ElementLongSpace, Dot.
        longSpace = true;
        continue;
      }
      if (!firstElement) add(longSpace ? ElementClass::ElementLongSpace : ElementClass::ElementSpace);
      firstElement = false;
      longSpace = false;
      if (pattern[i] == '.') {
        add(ElementClass::Dot);
      } else if (pattern[i] == '-') {
        add(ElementClass::Dash);
      } else if (pattern.substr(i, 2) == "__") {
        add(ElementClass::LongestDash);
        // Two underscores are one element, so the second is stepped over here.
        ++i;
      } else {
        add(ElementClass::LongDash);
      }
    }
  }
  return elements;
}

bool pairable(StepKind kind) {
  return kind == StepKind::Match || kind == StepKind::Substituted || kind == StepKind::RunTogether ||
         kind == StepKind::Split || kind == StepKind::GapMoved;
}

bool gapOnly(StepKind kind) {
  return kind == StepKind::Gap || kind == StepKind::GapMissing || kind == StepKind::GapExtra;
}

// The default is an empty span: last - first + 1 comes to 0.
struct Span {
  int first = 0;
  int last = -1;
};

Span decodedSpan(const DecodedRecording& decoded, const AlignmentStep& s) {
  if (s.decodedCount == 0) return {};
  return {decoded.characters[static_cast<std::size_t>(s.decodedFirst)].firstElement,
          decoded.characters[static_cast<std::size_t>(s.decodedFirst + s.decodedCount - 1)].lastElement};
}

}  // namespace

ElementPairing pairElements(const IntendedText& text, const DecodedRecording& decoded,
                            const std::vector<AlignmentStep>& steps) {
  ElementPairing pairing;
  pairing.lined.assign(steps.size(), false);
  pairing.gapExplained.assign(steps.size(), false);
  std::vector<Span> spans(steps.size());
  for (std::size_t k = 0; k < steps.size(); ++k) {
    const AlignmentStep& s = steps[k];
    if (!pairable(s.kind)) continue;
    const std::vector<Expected> expected = expectedElements(text, s.intendedFirst, s.intendedCount);
    const Span span = decodedSpan(decoded, s);
    // Pairing goes by position alone, so one element more or fewer would shift all that follow.
    // ".-" asks for 3 elements and needs a span such as 7..9.
    if (span.last - span.first + 1 != static_cast<int>(expected.size())) continue;
    bool agree = true;
    for (std::size_t i = 0; agree && i < expected.size(); ++i) {
      // Mark is compared with mark and space with space, never the exact class, so a dot where a
      // dash was meant still lines up.
      agree =
          decoded.elements[static_cast<std::size_t>(span.first) + i].mark == morse::isMark(expected[i].elementClass);
    }
    if (!agree) continue;
    pairing.lined[k] = true;
    spans[k] = span;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      const Expected& e = expected[i];
      pairing.elements.push_back({static_cast<int>(k), e.character, e.ordinal, e.elementClass,
                                  span.first + static_cast<int>(i), e.between, span.first, span.last});
    }
  }

  // The space between two lined-up steps with nothing left out or added between
  // them; the spaces around a moved gap are the moved gap itself.
  std::optional<std::size_t> previous;
  std::vector<std::size_t> gaps;
  for (std::size_t k = 0; k < steps.size(); ++k) {
    const AlignmentStep& s = steps[k];
    if (gapOnly(s.kind)) {
      // Gap steps are set aside without touching `previous`, so the letters on both sides of them
      // still count as neighbours.
      gaps.push_back(k);
      continue;
    }
    if (previous && pairing.lined[k] && s.kind != StepKind::GapMoved) {
      const AlignmentStep& p = steps[*previous];
      const int lastCharacter = p.intendedFirst + p.intendedCount - 1;
      const auto& before = decoded.characters[static_cast<std::size_t>(p.decodedFirst + p.decodedCount - 1)];
      const auto& after = decoded.characters[static_cast<std::size_t>(s.decodedFirst)];
      const int space = before.lastElement + 1;
      // Exactly one element may lie between the two spans, and it must be a space: if one letter
      // ends at element 8, the next has to begin at 10, with 9 open.
      if (space + 1 == after.firstElement && !decoded.elements[static_cast<std::size_t>(space)].mark) {
        const bool newWord = text.characters[static_cast<std::size_t>(s.intendedFirst)].word !=
                             text.characters[static_cast<std::size_t>(lastCharacter)].word;
        pairing.elements.push_back({static_cast<int>(k), lastCharacter, 1,
                                    newWord ? ElementClass::WordSpace : ElementClass::LetterSpace, space, true,
                                    spans[*previous].first, spans[k].last});
        for (const std::size_t g : gaps) pairing.gapExplained[g] = true;
      }
    }
    gaps.clear();
    // A step that did not line up, or a moved gap, breaks the chain: the space before the step
    // that follows is then left unpaired.
    previous = pairing.lined[k] && s.kind != StepKind::GapMoved ? std::optional<std::size_t>(k) : std::nullopt;
  }
  return pairing;
}

}  // namespace report
