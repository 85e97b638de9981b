/*
 * Checks the arithmetic that turns sorted durations into class averages, a unit estimate, and
 * speeds and ratios. The first test runs real duration lists through computeClassStats; the later
 * ones build ClassStats by hand, so a failure there points at the formulas and not at the
 * averaging. Absent classes and a zero unit are covered too, where figures must fall back or
 * become 0.
 */
#include "analyzer/pass_figures.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/analyzer/duration_list_of.h"

namespace analyzer {
namespace {

TEST(ClassStats, AverageAndDeviationOverTheCount) {
  // ClassRange holds 1-based positions with both ends included. The squared deviations 4 + 0 + 4
  // are divided by the count 3, not by 2, hence sqrt(2.667) = 1.633.
  const ClassStats dots = computeClassStats(durationListOf({58, 60, 62}), ClassRange{1, 3});
  EXPECT_EQ(dots.count, 3);
  EXPECT_FLOAT_EQ(dots.average, 60);
  EXPECT_NEAR(dots.standardDeviation, 1.633f, 0.001f);

  const ClassStats single = computeClassStats(durationListOf({58, 77, 62}), ClassRange{2, 2});
  EXPECT_FLOAT_EQ(single.average, 77);
  EXPECT_FLOAT_EQ(single.standardDeviation, 0);

  // A last position before the first marks an empty class; its average is 0, with no division by
  // the count.
  const ClassStats empty = computeClassStats(durationListOf({58}), ClassRange{2, 1});
  EXPECT_EQ(empty.count, 0);
  EXPECT_FLOAT_EQ(empty.average, 0);
}

TEST(PassUnitEstimate, RefiningLengthMethodFallsBackToTheSavedEstimate) {
  const ClassStats dot{58, 3, 0};
  const ClassStats none{};
  const ClassStats space{62, 3, 0};
  // Dot and element space are averaged, (58 + 62) / 2. Without the space, the fallback decides:
  // the saved 70, or a plain (58 + 0) / 2 = 29.
  EXPECT_FLOAT_EQ(passUnitEstimate(dot, space, UnitFallback::SavedEstimate, 70), 60);
  EXPECT_FLOAT_EQ(passUnitEstimate(dot, none, UnitFallback::SavedEstimate, 70), 70);
  EXPECT_FLOAT_EQ(passUnitEstimate(dot, none, UnitFallback::None, 70), 29);
}

// Classes left out keep a count of 0, which is how the tests express a missing class.
PerClass<ClassStats> averages(std::initializer_list<std::pair<ElementClass, float>> values) {
  PerClass<ClassStats> stats{};
  for (const auto& [c, average] : values) stats[c] = ClassStats{average, 1, 0};
  return stats;
}

constexpr double paris1Wpm = 1200;  // widths 1, 3, 1, 3, 7

TEST(PassFigures, WeightingSpeedsAndRatiosOfAnInternationalPass) {
  using C = ElementClass;
  const auto stats =
      averages({{C::Dot, 58}, {C::Dash, 180}, {C::ElementSpace, 62}, {C::LetterSpace, 186}, {C::WordSpace, 420}});
  const PassFigures f = computePassFigures(morse::CodeForm::International, stats, 60, paris1Wpm, 0);
  EXPECT_NEAR(f.dotSpeed, 8.333f, 0.001f);
  EXPECT_NEAR(f.dotWeighting, 0.9667f, 0.0001f);
  // Positive when dots are shorter than the unit; dots of 66 ms below give -10.
  EXPECT_NEAR(f.weightingPercent, 3.333f, 0.001f);
  EXPECT_NEAR(f.dashToDot.toReference, 180.0f / 58, 1e-5f);
  EXPECT_FLOAT_EQ(f.dashToDot.toUnit, 3);
  EXPECT_NEAR(f.dashElementToDotElement, 242.0f / 120, 1e-5f);
  EXPECT_FLOAT_EQ(f.wordToElementSpace.toUnit, 7);
  // 1200 / ((2 x 58 + 3 x 62 + 2 x 180) / 11) and 60000 / (580 + 720 + 558 + 744 + 420).
  EXPECT_NEAR(f.characterSpeed, 1200.0f / (662.0f / 11), 0.001f);
  EXPECT_NEAR(f.wordSpeed, 60000.0f / 3022, 0.001f);
}

TEST(PassFigures, MissingClassesGiveTheFallbackSpeedsAndZeroRatios) {
  using C = ElementClass;
  const auto noDashes = averages({{C::Dot, 66}, {C::ElementSpace, 54}, {C::LetterSpace, 180}});
  const PassFigures f = computePassFigures(morse::CodeForm::International, noDashes, 60, paris1Wpm, 0);
  EXPECT_FLOAT_EQ(f.dashToDot.toReference, 0);
  EXPECT_FLOAT_EQ(f.characterSpeed, 20);  // M1 / u
  EXPECT_FLOAT_EQ(f.wordSpeed, 0);
  EXPECT_NEAR(f.weightingPercent, -10, 1e-4f);

  // No unit estimate at all: nothing divides by it.
  const PassFigures none = computePassFigures(morse::CodeForm::International, PerClass<ClassStats>{}, 0, paris1Wpm, 0);
  EXPECT_FLOAT_EQ(none.dotSpeed, 0);
  EXPECT_FLOAT_EQ(none.dotWeighting, 0);
  EXPECT_FLOAT_EQ(none.weightingPercent, 0);
  EXPECT_FLOAT_EQ(none.characterSpeed, 0);
  EXPECT_FLOAT_EQ(none.dashToDot.toUnit, 0);
}

TEST(PassFigures, AmericanWordSpeedTakesTheSavedElementLongSpace) {
  using C = ElementClass;
  const auto word = averages({{C::Dot, 60}, {C::Dash, 180}, {C::ElementSpace, 60}, {C::LetterSpace, 180}});
  const double morse1Wpm = 1000.0 * 60 / 50;
  // With neither a measured nor a saved element long space there is no word speed. The missing
  // word space, by contrast, just adds 0 ms to the sum below.
  EXPECT_FLOAT_EQ(computePassFigures(morse::CodeForm::American, word, 60, morse1Wpm, 0).wordSpeed, 0);
  // 9 x 60 + 2 x 180 + 4 x 60 + 2 x 120 + 4 x 180 + 0 = 2100 ms.
  EXPECT_NEAR(computePassFigures(morse::CodeForm::American, word, 60, morse1Wpm, 120).wordSpeed, 60000.0f / 2100,
              1e-4f);
}

}  // namespace
}  // namespace analyzer
