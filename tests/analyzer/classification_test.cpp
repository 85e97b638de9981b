/*
 * Checks the steps from raw durations to element classes: splitting into marks and spaces,
 * sorting, finding borders by gaps or by length limits, and turning borders into class ranges.
 * Lists are filled from position 1, and a border is the position where the next class begins. A
 * border one past the last value therefore leaves the class after it empty.
 */
#include "analyzer/classification.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "tests/analyzer/duration_list_of.h"

namespace analyzer {
namespace {

std::vector<int> bordersOf(const BorderTable& table, int positions) {
  std::vector<int> borders;
  for (int i = 1; i <= positions; ++i) borders.push_back(table.at(i));
  return borders;
}

TEST(SplitDurations, MarksAndNegatedSpacesFromPositionOneWithoutZeros) {
  const std::vector<std::int16_t> durations{120, -95, 0, 355, -32768, 0};
  DurationList marks;
  DurationList spaces;
  splitDurations(durations, marks, spaces);
  // Six durations give two marks and two spaces, because the zeros go into neither list.
  ASSERT_EQ(marks.count, 2);
  ASSERT_EQ(spaces.count, 2);
  EXPECT_EQ(marks.values[1], 120);
  EXPECT_EQ(marks.values[2], 355);
  EXPECT_EQ(spaces.values[1], 95);
  // 32768 does not fit the 16-bit type of the input, so the negation has to be made and stored in
  // a wider one.
  EXPECT_EQ(spaces.values[2], 32768);
  EXPECT_EQ(marks.values[0], 0);
}

TEST(SortDurations, SortsOnlyTheFilledPositions) {
  // The count of 3 covers positions 1 to 3. The 0 in front and the 999 behind them must stay where
  // they are.
  DurationList list{{0, 300, 60, 120, 999}, 3};
  sortDurations(list);
  EXPECT_EQ(list.values, (std::vector<int>{0, 60, 120, 300, 999}));
}

struct GapCase {
  // Becomes part of the gtest test name, so it has to be unique in the suite and free of spaces
  // and punctuation.
  const char* name;
  std::vector<int> sorted;
  float ratio;
  GapRule rule;
  std::vector<int> borders;  // the first borders, however many the case checks
  // Not always the number of borders checked: for {60, 61, 62} AllFound sets border 1 to 4, past
  // the end, yet lists 0.
  int listed;
};

// Its name, where gtest would print the bytes of the case.
void PrintTo(const GapCase& value, std::ostream* out) { *out << value.name; }

class GapBorders : public testing::TestWithParam<GapCase> {};

TEST_P(GapBorders, FindsTheBordersOfTheCodeFormsRule) {
  const GapCase& c = GetParam();
  const BorderTable table = gapBorders(durationListOf(c.sorted), c.ratio, c.rule);
  EXPECT_EQ(bordersOf(table, static_cast<int>(c.borders.size())), c.borders);
  EXPECT_EQ(table.listed, c.listed);
}

// A gap is a jump from one sorted value to the next by more than the ratio: 61 x 1.25 is 76.25, so
// 180 at position 4 opens a class. FirstThree ignores a fourth gap and fills missing borders with
// the position past the end, as in {4, 7, 7} for six values. AllFoundClosed adds that position
// behind the gaps found: {60, 62, 180} gives 3, then 4, so there are no word spaces.
INSTANTIATE_TEST_SUITE_P(
    Rules, GapBorders,
    testing::Values(GapCase{"KeldrinOneGap", {58, 60, 61, 180, 185, 190}, 1.25f, GapRule::FirstThree, {4, 7, 7}, 3},
                    GapCase{"KeldrinLastMarkOnlyGap", {60, 61, 62, 300}, 1.25f, GapRule::FirstThree, {4, 5, 5}, 3},
                    GapCase{"KeldrinStopsAfterThree", {10, 20, 40, 80, 160}, 1.25f, GapRule::FirstThree, {2, 3, 4}, 3},
                    GapCase{"KeldrinEmptyList", {}, 1.25f, GapRule::FirstThree, {1, 1, 1}, 3},
                    GapCase{"VarnostMarksEveryGap", {60, 61, 180, 400, 410}, 1.5f, GapRule::AllFound, {3, 4}, 2},
                    GapCase{"VarnostMarksNoGapAllDots", {60, 61, 62}, 1.5f, GapRule::AllFound, {4}, 0},
                    GapCase{"VarnostMarksSingleValue", {60}, 1.5f, GapRule::AllFound, {2}, 0},
                    GapCase{
                        "VarnostSpacesTwoGaps", {60, 62, 180, 185, 420}, 1.5f, GapRule::AllFoundClosed, {3, 5, 6}, 2},
                    GapCase{"VarnostSpacesOneGapNoWords", {60, 62, 180}, 1.5f, GapRule::AllFoundClosed, {3, 4}, 2},
                    GapCase{"VarnostSpacesGapAtTheLast", {60, 180}, 1.5f, GapRule::AllFoundClosed, {2, 3}, 2},
                    GapCase{"VarnostSpacesNoGap", {60, 61}, 1.5f, GapRule::AllFoundClosed, {3, 3}, 2},
                    GapCase{"VarnostSpacesEmpty", {}, 1.5f, GapRule::AllFoundClosed, {1, 1}, 2},
                    // Every value a gap: eleven gaps, ten kept.
                    GapCase{"VarnostMoreGapsThanTheTable",
                            {1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048},
                            1.5f,
                            GapRule::AllFound,
                            {2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
                            10}),
    [](const testing::TestParamInfo<GapCase>& param) { return std::string(param.param.name); });

TEST(LengthBorders, AValueEqualToTheLimitIsInTheUpperClass) {
  // W = 60 and a dot to dash boundary of 1.73: 103.8 ms.
  const float limit = 1.73f * 60.0f;
  // 103 is below 103.8 and 104 above it, so the border falls on position 3.
  EXPECT_EQ(lengthBorders(durationListOf({102, 103, 104, 180}), std::vector<float>{limit}).at(1), 3);
  // Here the limit is met exactly, and the border is the position of the 120 itself.
  EXPECT_EQ(lengthBorders(durationListOf({100, 120}), std::vector<float>{120.0f}).at(1), 2);
}

TEST(LengthBorders, EachBorderIsSearchedOnItsOwnAndMissingOnesArePastTheEnd) {
  // The limits are deliberately out of order. The first value to reach 100 is 180 at position 2,
  // 50 is already reached at position 1, and nothing reaches 1000, which gives 4, one past the
  // three values.
  const BorderTable table = lengthBorders(durationListOf({60, 180, 300}), std::vector<float>{100, 50, 1000});
  EXPECT_EQ(bordersOf(table, 3), (std::vector<int>{2, 1, 4}));
  EXPECT_EQ(table.listed, 3);
}

TEST(ClassRanges, AmericanAndInternationalClassesFromTheBorders) {
  BorderTable marks;
  marks.borders = {4, 7, 7};
  BorderTable spaces;
  spaces.borders = {3, 5, 9};
  // Ranges include both ends. Mark borders 4, 7, 7 with 8 marks give dots 1 to 3, dashes 4 to 6,
  // no long dashes and longest dashes 7 to 8. Space borders 3, 5, 9 with 10 spaces put the element
  // long spaces at 3 to 4 and the word spaces at 9 to 10.
  const auto american = classRanges(morse::CodeForm::American, marks, 8, spaces, 10);
  EXPECT_EQ(american[ElementClass::Dot].size(), 3);
  EXPECT_EQ(american[ElementClass::Dash].size(), 3);
  EXPECT_EQ(american[ElementClass::LongDash].size(), 0);
  EXPECT_EQ(american[ElementClass::LongestDash].first, 7);
  EXPECT_EQ(american[ElementClass::LongestDash].last, 8);
  EXPECT_EQ(american[ElementClass::ElementLongSpace].size(), 2);
  EXPECT_EQ(american[ElementClass::WordSpace].size(), 2);

  // The same tables now need one mark border and two space borders: dashes run from 4 through 8,
  // letter spaces from 3 to 4, and word spaces start at 5 despite the third border at 9.
  const auto international = classRanges(morse::CodeForm::International, marks, 8, spaces, 10);
  EXPECT_EQ(international[ElementClass::Dash].last, 8);
  EXPECT_EQ(international[ElementClass::LetterSpace].size(), 2);
  EXPECT_EQ(international[ElementClass::WordSpace].first, 5);
  EXPECT_EQ(international[ElementClass::LongDash].size(), 0);
  EXPECT_EQ(international[ElementClass::ElementLongSpace].size(), 0);
}

}  // namespace
}  // namespace analyzer
