/*
 * Checks how a mark or space measured in milliseconds is put into a class, and how a classified
 * space is drawn as a line of text. The tests take a table of widths in units, turn it into limits
 * with classLimits, and pass those with a duration and the unit length u to classifyMark or
 * classifySpace. The expected values fit boundaries at the geometric mean of two neighbouring
 * widths, so 1 and 4 meet at 2 units. Many cases sit on a boundary or one millisecond beside it.
 */
#include "recorder/element_classes.h"

#include <gtest/gtest.h>

namespace recorder {
namespace {

using morse::CodeForm;
using morse::ElementClass;

// Entries stand in ElementClass order, with the spaces from the fifth on: 1, 2, 3 and 6 for
// element, long element, letter and word. International has 0 where it lacks a class, so its
// element space borders directly on the letter space.
morse::UnitWidths americanWidths() { return {1, 3, 6, 9, 1, 2, 3, 6, 2}; }
morse::UnitWidths internationalWidths() { return {1, 3, 0, 0, 1, 0, 3, 7, 2}; }

TEST(ElementClassesTest, MarksAtAndAroundTheBoundaries) {
  // Dot 1 and dash 4 put the dot/dash boundary at exactly 2 elements, 100 ms at u = 50.
  morse::UnitWidths w = americanWidths();
  w[ElementClass::Dash] = 4;
  w[ElementClass::LongDash] = 16;  // dash/long dash at exactly 8 elements, 400 ms
  const ClassLimits american = classLimits(w, CodeForm::American);
  morse::UnitWidths wi = internationalWidths();
  // The same dash width gives International the same 100 ms boundary, so the forms differ only
  // above the dash: with no longer class, 30000 ms is still a Dash.
  wi[ElementClass::Dash] = 4;
  const ClassLimits international = classLimits(wi, CodeForm::International);
  struct Case {
    const ClassLimits& limits;
    int markMs;
    MarkClass expected;
  };
  const Case cases[] = {
      {american, 0, MarkClass::Dot},           {american, 99, MarkClass::Dot},
      {american, 100, MarkClass::Dash},        {american, 399, MarkClass::Dash},
      {american, 400, MarkClass::Longer},      {american, 30000, MarkClass::Longer},
      {international, 99, MarkClass::Dot},     {international, 100, MarkClass::Dash},
      {international, 30000, MarkClass::Dash},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(classifyMark(c.limits, c.markMs, 50), c.expected) << c.markMs;
  }
}

TEST(ElementClassesTest, SpaceClassAndPlacement) {
  // Element long space 1.5 keeps the letter space boundary (212 ms) below the short
  // letter threshold; letter 3 and word 6 at u = 100 give the thresholds 240, 375 and
  // 480 ms and the letter/word boundary 424.26 ms.
  morse::UnitWidths w = americanWidths();
  // With the usual width 2 the boundary would be sqrt(2 x 3) = 2.449, or 245 ms, above the 240 ms
  // threshold, and no letter space could come out Short.
  w[ElementClass::ElementLongSpace] = 1.5f;
  const ClassLimits american = classLimits(w, CodeForm::American);
  const ClassLimits international = classLimits(internationalWidths(), CodeForm::International);
  struct Case {
    const ClassLimits& limits;
    int spaceMs;
    SpaceLabel expected;
  };
  // The thresholds match 0.8 and 1.25 times the class width: 3 gives 240 and 375 ms, 6 gives 480
  // ms, International's 7 gives 560 ms. The edges are not alike: 240 ms is still Short, but 480 ms
  // is already Normal. A word space stays Normal even at 32768 ms.
  const Case cases[] = {
      {american, 0, {ElementClass::ElementSpace, Placement::Normal}},
      {american, 122, {ElementClass::ElementSpace, Placement::Normal}},  // B(1, 1.5) = 1.2247
      {american, 123, {ElementClass::ElementLongSpace, Placement::Normal}},
      {american, 212, {ElementClass::ElementLongSpace, Placement::Normal}},  // B(1.5, 3) = 2.1213
      {american, 213, {ElementClass::LetterSpace, Placement::Short}},
      {american, 240, {ElementClass::LetterSpace, Placement::Short}},
      {american, 241, {ElementClass::LetterSpace, Placement::Normal}},
      {american, 375, {ElementClass::LetterSpace, Placement::Normal}},
      {american, 376, {ElementClass::LetterSpace, Placement::Long}},
      {american, 424, {ElementClass::LetterSpace, Placement::Long}},
      {american, 425, {ElementClass::WordSpace, Placement::Short}},
      {american, 479, {ElementClass::WordSpace, Placement::Short}},
      {american, 480, {ElementClass::WordSpace, Placement::Normal}},
      {american, 32768, {ElementClass::WordSpace, Placement::Normal}},
      {international, 173, {ElementClass::ElementSpace, Placement::Normal}},  // B(1, 3) = 1.732
      {international, 174, {ElementClass::LetterSpace, Placement::Short}},
      {international, 457, {ElementClass::LetterSpace, Placement::Long}},  // B(3, 7) = 4.583
      {international, 459, {ElementClass::WordSpace, Placement::Short}},
      {international, 560, {ElementClass::WordSpace, Placement::Normal}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(classifySpace(c.limits, c.spaceMs, 100), c.expected) << c.spaceMs;
  }
}

TEST(ElementClassesTest, SpaceOnABoundaryBelongsToTheLongerClass) {
  // Letter space 1 and word space 4: the boundary is exactly 2 elements, 100 ms at u = 50.
  morse::UnitWidths w = internationalWidths();
  // Keeps the element space below the narrowed letter space; they meet at sqrt(0.25 x 1) = 0.5
  // units, 25 ms, well away from the 99 ms tested.
  w[ElementClass::ElementSpace] = 0.25f;
  w[ElementClass::LetterSpace] = 1;
  w[ElementClass::WordSpace] = 4;
  const ClassLimits limits = classLimits(w, CodeForm::International);
  EXPECT_EQ(classifySpace(limits, 99, 50).spaceClass, ElementClass::LetterSpace);
  EXPECT_EQ(classifySpace(limits, 100, 50).spaceClass, ElementClass::WordSpace);
}

TEST(ElementClassesTest, SpaceLines) {
  struct Case {
    CodeForm form;
    SpaceLabel label;
    const char* line;
  };
  // American has four columns and International three, as it lacks the long element space.
  // Placement shifts the label inside its column: Short to the left edge, Long to the right edge.
  const Case cases[] = {
      {CodeForm::American, {ElementClass::ElementSpace, Placement::Normal}, "SPACE: | ELE |     |     |     |"},
      {CodeForm::American, {ElementClass::ElementLongSpace, Placement::Normal}, "SPACE: |     | ELE |     |     |"},
      {CodeForm::American, {ElementClass::LetterSpace, Placement::Long}, "SPACE: |     |     |  LTR|     |"},
      {CodeForm::American, {ElementClass::LetterSpace, Placement::Normal}, "SPACE: |     |     | LTR |     |"},
      {CodeForm::American, {ElementClass::LetterSpace, Placement::Short}, "SPACE: |     |     |LTR  |     |"},
      {CodeForm::American, {ElementClass::WordSpace, Placement::Normal}, "SPACE: |     |     |     | WRD |"},
      {CodeForm::American, {ElementClass::WordSpace, Placement::Short}, "SPACE: |     |     |     |WRD  |"},
      {CodeForm::International, {ElementClass::ElementSpace, Placement::Normal}, "SPACE: | ELE |     |     |"},
      {CodeForm::International, {ElementClass::LetterSpace, Placement::Long}, "SPACE: |     |  LTR|     |"},
      {CodeForm::International, {ElementClass::LetterSpace, Placement::Normal}, "SPACE: |     | LTR |     |"},
      {CodeForm::International, {ElementClass::LetterSpace, Placement::Short}, "SPACE: |     |LTR  |     |"},
      {CodeForm::International, {ElementClass::WordSpace, Placement::Normal}, "SPACE: |     |     | WRD |"},
      {CodeForm::International, {ElementClass::WordSpace, Placement::Short}, "SPACE: |     |     |WRD  |"},
  };
  for (const Case& c : cases) EXPECT_EQ(spaceLineText(c.form, c.label), c.line);
}

}  // namespace
}  // namespace recorder
