/*
 * Holds one fixed table per code form and hands out a view of the chosen one. The analysis pass
 * walks that view, so a row decides both that a class is measured and in what order.
 */
#include "analyzer/class_labels.h"

#include <array>

namespace analyzer {
namespace {

using C = ElementClass;

constexpr std::array<ClassLabels, 8> american{{
    {C::Dot, "DOT AVG =", "DOT STADARD DEVIATION = ", "< DOT"},
    {C::Dash, "DASH AVG =", "DASH STADARD DEVIATION = ", "< DASH"},
    {C::LongDash, "DASH LONG AVG =", "LONG DASH STADARD DEVIATION = ", "< LONG-DASH"},
    {C::LongestDash, "DASH LONGEST AVG =", "LONGEST DASH STADARD DEVIATION = ", "< LONGEST-DASH"},
    {C::ElementSpace, "ELEMENT SPACE AVG =", "ELEMENT SPACE STADARD DEVIATION = ", "< ELEMENT SPACE"},
    {C::ElementLongSpace,
     "ELEMENT LONG SPACE AVG =", "ELEMENT LONG SPACE STADARD DEVIATION = ", "< ELEMENT LONG SPACE"},
    {C::LetterSpace, "CHARACTER SPACE AVG =", "CHARACTER SPACE STADARD DEVIATION = ", "< LETTER SPACE"},
    {C::WordSpace, "WORD SPACE AVG =", "WORD SPACE STADARD DEVIATION = ", "< WORD SPACE"},
}};

// The long dashes and the element long space have no row, so the pass does not measure them for
// this form. The array size must equal the number of rows: a missing row would become a Dot with
// empty labels.
constexpr std::array<ClassLabels, 5> international{{
    {C::Dot, "DOT AVG =", "DOT STADARD DEVIATION = ", "< DOT"},
    {C::Dash, "DASH AVG =", "DASH STADARD DEVIATION = ", "< DASH"},
    {C::ElementSpace, "ELEMENT SPACE AVG =", "ELEMENT SPACE STADARD DEVIATION = ", "< DOT_SPACE"},
    {C::LetterSpace, "CHARACTER SPACE AVG =", "CHARACTER SPACE STADARD DEVIATION = ", "< LETTER SPACE"},
    {C::WordSpace, "WORD SPACE AVG =", "WORD SPACE STADARD DEVIATION = ", "< WORD SPACE"},
}};

}  // namespace

// The tables have static storage, so the returned span stays valid.
std::span<const ClassLabels> classesOf(morse::CodeForm form) {
  if (form == morse::CodeForm::American) return american;
  return international;
}

}  // namespace analyzer
