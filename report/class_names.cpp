#include "report/class_names.h"

#include <algorithm>
#include <array>

namespace report {
namespace {

using C = analyzer::ElementClass;
using B = morse::Boundaries;

constexpr std::array<C, 8> americanClasses{
    C::Dot, C::Dash, C::LongDash, C::LongestDash, C::ElementSpace, C::ElementLongSpace, C::LetterSpace, C::WordSpace};
constexpr std::array<C, 5> internationalClasses{C::Dot, C::Dash, C::ElementSpace, C::LetterSpace, C::WordSpace};

const std::array<DecodingBoundary, 6> americanBoundaries{{
    {C::Dot, C::Dash, "dot-dash boundary", "dotDash", &B::dotDash},
    {C::Dash, C::LongDash, "long-dash boundary", "dashLongDash", &B::dashLongDash},
    {C::LongDash, C::LongestDash, "longest-dash boundary", "longDashLongestDash", &B::longDashLongestDash},
    {C::ElementSpace, C::ElementLongSpace, "element-long-space boundary", "elementLongSpace",
     &B::elementSpaceElementLongSpace},
    {C::ElementLongSpace, C::LetterSpace, "letter-space boundary", "letterSpace", &B::farnsworthLetterSpace},
    {C::LetterSpace, C::WordSpace, "word-space boundary", "wordSpace", &B::farnsworthWordSpace},
}};
const std::array<DecodingBoundary, 3> internationalBoundaries{{
    {C::Dot, C::Dash, "dot-dash boundary", "dotDash", &B::dotDash},
    {C::ElementSpace, C::LetterSpace, "letter-space boundary", "letterSpace", &B::farnsworthLetterSpace},
    {C::LetterSpace, C::WordSpace, "word-space boundary", "wordSpace", &B::farnsworthWordSpace},
}};

}  // namespace

std::string_view className(analyzer::ElementClass c) {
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

std::string_view classKey(analyzer::ElementClass c) {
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

std::span<const analyzer::ElementClass> classesOf(morse::CodeForm form) {
  if (form == morse::CodeForm::American) return americanClasses;
  return internationalClasses;
}

std::span<const DecodingBoundary> decodingBoundaries(morse::CodeForm form) {
  if (form == morse::CodeForm::American) return americanBoundaries;
  return internationalBoundaries;
}

const DecodingBoundary* boundaryCrossed(morse::CodeForm form, C intended, C read) {
  if (intended == read || analyzer::isMark(intended) != analyzer::isMark(read)) return nullptr;
  const auto boundaries = decodingBoundaries(form);
  const auto found = std::find_if(boundaries.begin(), boundaries.end(), [&](const DecodingBoundary& b) {
    return read > intended ? b.above == read : b.below == read;
  });
  return found == boundaries.end() ? nullptr : &*found;
}

}  // namespace report
