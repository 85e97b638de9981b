#include "morse/timing_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "console/console_error.h"
#include "tests/console/console_rig.h"

namespace morse {
namespace {

using console::testing::error_number;

UnitWidths internationalStandard() {
  UnitWidths w;
  w[ElementClass::Dot] = 1;
  w[ElementClass::Dash] = 3;
  w[ElementClass::ElementSpace] = 1;
  w[ElementClass::LetterSpace] = 3;
  w[ElementClass::WordSpace] = 7;
  return w;
}

UnitWidths americanKit() {
  UnitWidths w;
  w[ElementClass::Dot] = 1;
  w[ElementClass::Dash] = 3;
  w[ElementClass::LongDash] = 6;
  w[ElementClass::LongestDash] = 9;
  w[ElementClass::ElementSpace] = 1;
  w[ElementClass::ElementLongSpace] = 2;
  w[ElementClass::LetterSpace] = 3;
  w[ElementClass::WordSpace] = 6;
  return w;
}

TEST(TimingModel, InternationalStandardWord) {
  const StandardWordUnits units = standardWordUnits(internationalStandard(), CodeForm::International);
  // PARIS takes 31 units inside its letters, then four letter spaces of 3 and a word space of 7,
  // together 50. A minute of 60000 ms divided by 50 gives 1200 ms, and at 20 words a minute 60 ms
  // for each unit.
  EXPECT_FLOAT_EQ(units.wordUnits, 50);
  EXPECT_FLOAT_EQ(units.characterUnits, 31);
  EXPECT_DOUBLE_EQ(units.msPerUnitAt1Wpm, 1200);
  EXPECT_FLOAT_EQ(deriveSpeedSettings(20, 20, units).elementMs, 60);
}

TEST(TimingModel, AmericanStandardWordCountsTheLongSpaces) {
  const StandardWordUnits units = standardWordUnits(americanKit(), CodeForm::American);
  // MORSE has 9 dots, 2 dashes, 4 element spaces and 2 long spaces, or 9 + 6 + 4 + 4 units. The
  // whole word adds four letter spaces and a word space, 12 + 6, for 41.
  EXPECT_FLOAT_EQ(units.characterUnits, 9 + 6 + 4 + 4);
  EXPECT_FLOAT_EQ(units.wordUnits, 9 + 6 + 4 + 4 + 12 + 6);
  EXPECT_NEAR(units.msPerUnitAt1Wpm, 60000.0 / 41, 1e-9);
}

TEST(TimingModel, BoundaryTexts) {
  const Boundaries intl = deriveBoundaries(internationalStandard(), CodeForm::International);
  // A boundary is the geometric mean of the two widths it separates: the root of 1 * 3 is 1.73 and
  // the root of 3 * 7 is 4.58.
  EXPECT_NEAR(intl.dotDash.value, std::sqrt(3.0f), 1e-6);
  EXPECT_EQ(intl.dotDash.text, "1.73");
  EXPECT_EQ(intl.elementSpaceLetterSpace.text, "1.73");
  EXPECT_NEAR(intl.letterWordSpace.value, 4.5826f, 1e-4);
  EXPECT_EQ(intl.letterWordSpace.text, "4.58");

  const Boundaries am = deriveBoundaries(americanKit(), CodeForm::American);
  EXPECT_EQ(am.dotDash.text, "1.73");
  EXPECT_EQ(am.dashLongDash.text, "4.24");
  EXPECT_EQ(am.longDashLongestDash.text, "7.35");
  EXPECT_EQ(am.elementSpaceElementLongSpace.text, "1.41");
  EXPECT_EQ(am.elementLongSpaceLetterSpace.text, "2.45");
  EXPECT_EQ(am.letterWordSpace.text, "4.24");
  // In American code the next shorter space below a letter space is the long space, not the
  // element space. Comparing addresses shows that the function returns the field itself and not an
  // equal copy.
  EXPECT_EQ(&letterSpaceBoundary(am, CodeForm::American), &am.elementLongSpaceLetterSpace);

  struct Case {
    float value;
    const char* text;
  };
  // The text rounds to two decimals, then drops closing zeros and the zero before the point: 0.125
  // becomes .13 and 1.004 becomes 1.
  for (const Case& c : {Case{2, "2"}, Case{0.5f, ".5"}, Case{0, "0"}, Case{0.125f, ".13"}, Case{1.004f, "1"},
                        Case{12.3456f, "12.35"}}) {
    EXPECT_EQ(boundaryText(c.value), c.text) << c.value;
  }
}

TEST(TimingModel, FarnsworthStretchesTheSpaces) {
  const StandardWordUnits units = standardWordUnits(internationalStandard(), CodeForm::International);
  const SpeedSettings s = deriveSpeedSettings(18, 10, units);
  EXPECT_FLOAT_EQ(s.characterWpm, 18);
  EXPECT_NEAR(s.farnsworthRatio, (1.8 - 0.62) / 0.38, 1e-5);
  EXPECT_NEAR(s.elementMs, 1200.0 / 18, 1e-4);

  Boundaries b = deriveBoundaries(internationalStandard(), CodeForm::International);
  EXPECT_FLOAT_EQ(b.farnsworthWordSpace.value, b.letterWordSpace.value);
  EXPECT_EQ(b.farnsworthWordSpace.text, "4.58 x 1");

  applyFarnsworth(b, CodeForm::International, s.farnsworthRatio);
  EXPECT_NEAR(b.farnsworthWordSpace.value, 14.23, 0.01);
  EXPECT_EQ(b.farnsworthWordSpace.text, "4.58 x 3.11");
  EXPECT_NEAR(b.farnsworthLetterSpace.value, 3.05218, 1e-4);  // the root of 3 x 3.1053
  EXPECT_EQ(b.farnsworthLetterSpace.text, "1.73 x 1.76");

  // An edited boundary moves the stretched value; the text keeps the derived one.
  b.elementSpaceLetterSpace.value = 2;
  applyFarnsworthLetterSpace(b, CodeForm::International, 4);
  EXPECT_FLOAT_EQ(b.farnsworthLetterSpace.value, 4);
  EXPECT_EQ(b.farnsworthLetterSpace.text, "1.73 x 2");

  // A stretched boundary too large for single precision is error 6: no infinity
  // reaches a prompt.
  b.letterWordSpace.value = 1e30f;
  b.elementSpaceLetterSpace.value = 1e30f;
  EXPECT_EQ(error_number([&] { applyFarnsworthWordSpace(b, 1e30f); }), console::error::overflow);
  EXPECT_EQ(error_number([&] { applyFarnsworthLetterSpace(b, CodeForm::International, 3e38f); }),
            console::error::overflow);
  EXPECT_EQ(boundaryText(std::numeric_limits<float>::max()), "3.402823E+38");

  EXPECT_EQ(error_number([&] { applyFarnsworth(b, CodeForm::International, -1); }),
            console::error::argument_out_of_range);
}

TEST(TimingModel, OverallSpeedNeverExceedsCharacterSpeed) {
  const SpeedSettings s =
      deriveSpeedSettings(15, 20, standardWordUnits(internationalStandard(), CodeForm::International));
  // The character speed is raised to the overall speed when it is the lower one, which leaves no
  // stretch: ratio 1 and 1200 / 20 = 60 ms.
  EXPECT_FLOAT_EQ(s.characterWpm, 20);
  EXPECT_FLOAT_EQ(s.overallWpm, 20);
  EXPECT_FLOAT_EQ(s.farnsworthRatio, 1);
  EXPECT_FLOAT_EQ(s.elementMs, 60);
}

// A speed of 0 or less is "not known": it never turns into infinity or NaN.
TEST(TimingModel, SpeedsOfZeroOrLess) {
  const StandardWordUnits units = standardWordUnits(internationalStandard(), CodeForm::International);
  struct Case {
    float c, o;
    float characterWpm, farnsworthRatio, elementMs;
  };
  for (const Case& k : {Case{0, 0, 0, 1, 0}, Case{20, 0, 20, 1, 60}, Case{0, 15, 15, 1, 80}, Case{-5, -10, -5, 1, 0},
                        Case{20, -3, 20, 1, 60}}) {
    const SpeedSettings s = deriveSpeedSettings(k.c, k.o, units);
    EXPECT_FLOAT_EQ(s.characterWpm, k.characterWpm) << k.c << " " << k.o;
    EXPECT_FLOAT_EQ(s.farnsworthRatio, k.farnsworthRatio) << k.c << " " << k.o;
    EXPECT_NEAR(s.elementMs, k.elementMs, 1e-4) << k.c << " " << k.o;
  }
}

// C / O or the ratio beyond single precision is error 6, never a ratio of 1.
TEST(TimingModel, SpeedRatioTooLargeIsAnOverflow) {
  const StandardWordUnits units = standardWordUnits(internationalStandard(), CodeForm::International);
  EXPECT_EQ(error_number([&] { deriveSpeedSettings(3e38f, 0.01f, units); }), console::error::overflow);
  EXPECT_EQ(error_number([&] { deriveSpeedSettings(1e30f, 1e-30f, units); }), console::error::overflow);
  EXPECT_FLOAT_EQ(deriveSpeedSettings(3e38f, 1e5f, units).characterWpm, 3e38f);
  EXPECT_EQ(error_number([&] { boundaryBetween(1e-30f, 1e30f); }), console::error::overflow);
  EXPECT_EQ(error_number([&] { inUpperClass(1, 1e38f, 60); }), console::error::overflow);
}

TEST(TimingModel, WidthsOfZeroOrLess) {
  EXPECT_EQ(boundaryBetween(0, 3), 0);
  EXPECT_EQ(boundaryBetween(1, 0), 0);
  EXPECT_EQ(boundaryBetween(-1, 3), 0);
  EXPECT_EQ(boundaryBetween(2, -8), 0);

  const UnitWidths zero;
  const StandardWordUnits units = standardWordUnits(zero, CodeForm::American);
  EXPECT_EQ(units.msPerUnitAt1Wpm, 0);
  const SpeedSettings s = deriveSpeedSettings(18, 10, units);
  EXPECT_EQ(s.elementMs, 0);
  EXPECT_EQ(s.farnsworthRatio, 1);
  const Boundaries b = deriveBoundaries(zero, CodeForm::American);
  EXPECT_EQ(b.dotDash.text, "0");
  EXPECT_EQ(b.farnsworthWordSpace.text, "0 x 1");

  // Spaces with no width at all leave nothing to stretch.
  UnitWidths noSpacing = internationalStandard();
  noSpacing[ElementClass::LetterSpace] = 0;
  noSpacing[ElementClass::WordSpace] = 0;
  EXPECT_EQ(deriveSpeedSettings(18, 10, standardWordUnits(noSpacing, CodeForm::International)).farnsworthRatio, 1);
}

TEST(TimingModel, DurationOnABoundaryBelongsToTheLongerClass) {
  const float boundary = 1.73f;
  // The limit is 1.73 * 60 = 103.8 ms, between 103 and 104. The last check passes the product
  // itself to show that a tie goes up.
  EXPECT_FALSE(inUpperClass(103, boundary, 60));
  EXPECT_TRUE(inUpperClass(104, boundary, 60));
  EXPECT_TRUE(inUpperClass(boundary * 60, boundary, 60));
}

TEST(TimingModel, SpeedsFromClassAverages) {
  ClassAverages a;
  a[ElementClass::Dot] = 60;
  a[ElementClass::Dash] = 180;
  a[ElementClass::ElementSpace] = 60;
  a[ElementClass::LetterSpace] = 180;
  a[ElementClass::WordSpace] = 420;
  EXPECT_FLOAT_EQ(unitEstimate(58, 62), 60);
  EXPECT_NEAR(dotSpeed(60), 8.3333, 1e-4);
  EXPECT_FLOAT_EQ(characterSpeed(a, CodeForm::International, 1200), 20);
  EXPECT_FLOAT_EQ(wordSpeed(a, CodeForm::International), 20);

  a[ElementClass::ElementLongSpace] = 120;
  a[ElementClass::WordSpace] = 360;
  EXPECT_FLOAT_EQ(characterSpeed(a, CodeForm::American, 1200), 20);
  // MORSE at these averages: 540 + 360 + 240 + 240 + 720 + 360 ms.
  EXPECT_FLOAT_EQ(wordSpeed(a, CodeForm::American), 60000.0f / 2460);

  const ClassAverages none;
  EXPECT_EQ(dotSpeed(0), 0);
  EXPECT_EQ(dotSpeed(-4), 0);
  EXPECT_EQ(characterSpeed(none, CodeForm::American, 1463), 0);
  EXPECT_EQ(wordSpeed(none, CodeForm::International), 0);
  EXPECT_EQ(error_number([&] { quotientOrZero(1, 1e-300); }), console::error::overflow);
}

// The recorders' means: the marks single precision, the spaces double, each sum
// computed left to right in the precision its terms reach. At these means every
// speed differs by a last digit when the marks are summed in double or the spaces
// in single precision.
TEST(TimingModel, LiveSpeedsKeepThePrecisionOfTheirMeans) {
  const float dot = 46.9f;
  const float dash = 213.3f;
  const double es = 20.49, els = 100.99, ls = 88.85, ws = 135.66;
  LiveAverages live;
  live[ElementClass::Dot] = dot;
  live[ElementClass::Dash] = dash;
  live[ElementClass::ElementSpace] = es;
  live[ElementClass::ElementLongSpace] = els;
  live[ElementClass::LetterSpace] = ls;
  live[ElementClass::WordSpace] = ws;
  // Worked by hand, the marks' sums rounded to single precision at each step:
  // American C = 1200 / ((213.3 + 3 x 46.9 + 3 x 20.49) / 9), W = 60000 / (9 x 46.9 +
  // 2 x 213.3 + 4 x 20.49 + 2 x 100.99 + 4 x 88.85 + 135.66); International C = 1200 /
  // ((2 x 46.9 + 3 x 20.49 + 2 x 213.3) / 11), W = 60000 / (10 x 46.9 + 4 x 213.3 +
  // 9 x 20.49 + 4 x 88.85 + 135.66). With the marks in double, American C would be
  // 25.9946556.
  EXPECT_EQ(characterSpeed(live, CodeForm::American, 1200), 25.9946575f);
  EXPECT_EQ(characterSpeed(live, CodeForm::International, 1200), 22.6854801f);
  EXPECT_EQ(wordSpeed(live, CodeForm::American), 36.9526405f);
  EXPECT_EQ(wordSpeed(live, CodeForm::International), 30.0349922f);
}

}  // namespace
}  // namespace morse
