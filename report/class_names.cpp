#include "report/class_names.h"

#include <algorithm>

namespace report {
namespace {

using C = morse::ElementClass;

}  // namespace

std::string_view className(C c) {
  switch (c) {
    case C::Dot:
      return "dot";
    case C::Dash:
      return "dash";
    case C::LongDash:
      return "long dash";
    case C::LongestDash:
      return "longest dash";
    case C::ElementSpace:
      return "element space";
    case C::ElementLongSpace:
      return "element long space";
    case C::LetterSpace:
      return "letter space";
    case C::WordSpace:
      return "word space";
  }
  return "";
}

std::string_view classKey(C c) {
  switch (c) {
    case C::Dot:
      return "dot";
    case C::Dash:
      return "dash";
    case C::LongDash:
      return "longDash";
    case C::LongestDash:
      return "longestDash";
    case C::ElementSpace:
      return "elementSpace";
    case C::ElementLongSpace:
      return "elementLongSpace";
    case C::LetterSpace:
      return "letterSpace";
    case C::WordSpace:
      return "wordSpace";
  }
  return "";
}

std::string_view boundaryName(C upper) {
  switch (upper) {
    case C::Dash:
      return "dot-dash boundary";
    case C::LongDash:
      return "long-dash boundary";
    case C::LongestDash:
      return "longest-dash boundary";
    case C::ElementLongSpace:
      return "element-long-space boundary";
    case C::LetterSpace:
      return "letter-space boundary";
    case C::WordSpace:
      return "word-space boundary";
    case C::Dot:
    case C::ElementSpace:
      break;
  }
  return "";
}

std::string_view boundaryKey(C upper) {
  switch (upper) {
    case C::Dash:
      return "dotDash";
    case C::LongDash:
      return "dashLongDash";
    case C::LongestDash:
      return "longDashLongestDash";
    case C::ElementLongSpace:
      return "elementLongSpace";
    case C::LetterSpace:
      return "letterSpace";
    case C::WordSpace:
      return "wordSpace";
    case C::Dot:
    case C::ElementSpace:
      break;
  }
  return "";
}

bool hasBoundaryBelow(morse::CodeForm form, C c) { return morse::hasClass(form, c) && morse::classBelow(form, c) != c; }

std::optional<C> boundaryCrossed(morse::CodeForm form, C intended, C read) {
  if (intended == read || morse::isMark(intended) != morse::isMark(read)) return std::nullopt;
  if (read > intended) return read;
  const auto classes = morse::isMark(read) ? morse::marksOf(form) : morse::spacesOf(form);
  const auto found = std::find_if(classes.begin(), classes.end(),
                                  [&](const morse::ClassDescription& d) { return d.elementClass == read; });
  if (found == classes.end() || found + 1 == classes.end()) return std::nullopt;
  return (found + 1)->elementClass;
}

}  // namespace report
