/*
 * Checks the speeds and ratios computed from the latest durations of each class. The tests fill
 * the class rings of a CaptureState, call refreshStatistics and compare the returned lines and
 * what the call left behind. That call changes both arguments: it sets the capture's unitMs,
 * clears the fresh flags of space rings it has used, and keeps averages and speeds in
 * LiveStatistics between calls. A ring is full after five values, and a class gets no line before
 * that.
 */
#include "recorder/live_statistics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace recorder {
namespace {

using morse::CodeForm;
using morse::ElementClass;

// M1 of a standard word of 50 units.
constexpr double m1 = 1200;

// The default count fills the ring exactly, so its mean equals valueMs.
void fill(ClassRing& ring, int valueMs, int times = ringSize) {
  for (int i = 0; i < times; ++i) addToRing(ring, valueMs);
}

CaptureState captureWith(int dot, int dash, int elementSpace) {
  CaptureState capture;
  // Differs from the 60 ms that most tests' durations give, so a replaced unit can be told from
  // one left alone.
  capture.unitMs = 100;
  fill(capture.histories[ElementClass::Dot], dot);
  fill(capture.histories[ElementClass::Dash], dash);
  fill(capture.histories[ElementClass::ElementSpace], elementSpace);
  return capture;
}

TEST(LiveStatisticsTest, AmericanFirstGroupOfTheWorkedExample) {
  CaptureState capture = captureWith(60, 180, 60);
  LiveStatistics statistics;
  const std::vector<std::string> lines = refreshStatistics(CodeForm::American, m1, capture, statistics);
  // Dot and element space together last 120 ms, hence 1000 / 120 = 8.3 dots per second. The dash
  // counts as 3 units of 60 ms, so it also runs at 1200 / 60 = 20 WPM.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "DOT SPEED:  8.3 PER SEC",
                       "CHARACTER SPEED: 20.0 WPM",
                       "DOT: 20.0 WPM,  AVG RATIO:  1.00",
                       "DASH: 20.0 WPM, AVG RATIO:  3.0",
                       "ELEMENT SPACE: 20.0 WPM, AVG RATIO:  1.00",
                   }));
  EXPECT_EQ(capture.unitMs, 60);
  EXPECT_EQ(statistics.avgLetterSpaceMs, 0);
  EXPECT_EQ(statistics.wordSpeed, 0);
}

// Element spaces summing to 206 ms make a mean of 41.2 that single precision cannot
// hold; kept in double, the character speed is exactly 31.25 and shows as 31.3.
TEST(LiveStatisticsTest, SpeedsUseTheSpaceMeansInDoublePrecision) {
  CaptureState capture = captureWith(34, 120, 41);
  // captureWith fills a ring with one repeated value, so this one is emptied to take unequal
  // values: 4 x 41 + 42 = 206.
  capture.histories[ElementClass::ElementSpace] = {};
  for (int ms : {41, 41, 41, 41, 42}) addToRing(capture.histories[ElementClass::ElementSpace], ms);
  LiveStatistics statistics;
  const std::vector<std::string> lines = refreshStatistics(CodeForm::American, m1, capture, statistics);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[1], "CHARACTER SPEED: 31.3 WPM");
  // The numbers fit a mean of the dot, a third of the dash and the element space: (34 + 40 + 41.2)
  // / 3 = 38.4 ms, and 1200 / 38.4 = 31.25.
  EXPECT_EQ(statistics.characterSpeed, 31.25f);
}

TEST(LiveStatisticsTest, NothingUntilDotDashAndElementSpaceAreFull) {
  for (const CodeForm form : {CodeForm::American, CodeForm::International}) {
    CaptureState capture = captureWith(60, 180, 60);
    capture.histories[ElementClass::Dot] = {};
    // One value short of full while the other rings are full, so the dot ring alone holds back the
    // lines and the new unit.
    fill(capture.histories[ElementClass::Dot], 60, 4);
    fill(capture.histories[ElementClass::ElementLongSpace], 120);
    fill(capture.histories[ElementClass::LetterSpace], 180);
    fill(capture.histories[ElementClass::WordSpace], 420);
    LiveStatistics statistics;
    EXPECT_TRUE(refreshStatistics(form, m1, capture, statistics).empty());
    EXPECT_EQ(capture.unitMs, 100);
    EXPECT_EQ(statistics.avgLetterSpaceMs, 0);
  }
}

TEST(LiveStatisticsTest, AmericanSecondGroupNeedsAllThreeSpaceHistories) {
  CaptureState capture = captureWith(60, 180, 60);
  fill(capture.histories[ElementClass::LetterSpace], 180);
  fill(capture.histories[ElementClass::WordSpace], 360);
  fill(capture.histories[ElementClass::ElementLongSpace], 120, 4);
  LiveStatistics statistics;
  EXPECT_EQ(refreshStatistics(CodeForm::American, m1, capture, statistics).size(), 5u);
  EXPECT_EQ(statistics.avgLetterSpaceMs, 0);

  // The fifth value completes the ring. Its mean is (4 x 120 + 150) / 5 = 126 ms, a ratio of 126 /
  // 60 = 2.1, while the last ratio takes the newest value alone: 150 / 60 = 2.5.
  addToRing(capture.histories[ElementClass::ElementLongSpace], 150);
  const std::vector<std::string> lines = refreshStatistics(CodeForm::American, m1, capture, statistics);
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[5], "ELEMENT SPACE LONG: 19.0 WPM, AVG RATIO:  2.1, LAST RATIO:  2.5");
  EXPECT_EQ(lines[6], "LETTER SPACE: 20.0 WPM, AVG RATIO:  3.0, LAST RATIO:  3.0");
  EXPECT_EQ(lines[7], "WORD SPACE: 20.0 WPM, AVG RATIO:  6.0, LAST RATIO:  6.0");
  // 9 x 60 + 2 x 180 + 4 x 60 + 2 x 126 + 4 x 180 + 360 = 2472 ms for "MORSE".
  EXPECT_EQ(lines[8], "WORD SPEED (MORSE): 24.3 WPM");
  EXPECT_EQ(statistics.avgLetterSpaceMs, 180);
  EXPECT_FALSE(capture.histories[ElementClass::ElementLongSpace].fresh);
  EXPECT_FALSE(capture.histories[ElementClass::WordSpace].fresh);
}

TEST(LiveStatisticsTest, FreshGuardedFiguresChangeOnlyWithANewValue) {
  CaptureState capture = captureWith(60, 180, 60);
  fill(capture.histories[ElementClass::ElementLongSpace], 120);
  fill(capture.histories[ElementClass::LetterSpace], 180);
  fill(capture.histories[ElementClass::WordSpace], 360);
  LiveStatistics statistics;
  // This call clears the fresh flags. Without it the next refresh would still see new space values
  // and recompute their ratios with the new unit.
  refreshStatistics(CodeForm::American, m1, capture, statistics);
  // Twice as slow: the unit follows at once, the space ratios keep the old unit
  // until their class gets a value.
  capture.histories[ElementClass::Dot] = {};
  capture.histories[ElementClass::ElementSpace] = {};
  fill(capture.histories[ElementClass::Dot], 120);
  fill(capture.histories[ElementClass::ElementSpace], 120);
  const std::vector<std::string> lines = refreshStatistics(CodeForm::American, m1, capture, statistics);
  // The dash ring still holds 180 ms, so the unit does not depend on it.
  EXPECT_EQ(capture.unitMs, 120);
  EXPECT_EQ(lines[6], "LETTER SPACE: 20.0 WPM, AVG RATIO:  3.0, LAST RATIO:  3.0");
  addToRing(capture.histories[ElementClass::LetterSpace], 360);
  // The mean is now (4 x 180 + 360) / 5 = 216 ms: 3 x 1200 / 216 = 16.7 WPM and 216 / 120 = 1.8.
  // The last ratio is 360 / 120 = 3.0.
  EXPECT_EQ(refreshStatistics(CodeForm::American, m1, capture, statistics)[6],
            "LETTER SPACE: 16.7 WPM, AVG RATIO:  1.8, LAST RATIO:  3.0");
}

TEST(LiveStatisticsTest, InternationalLetterAndWordLinesAppearIndependently) {
  CaptureState capture = captureWith(60, 180, 60);
  LiveStatistics statistics;
  std::vector<std::string> lines = refreshStatistics(CodeForm::International, m1, capture, statistics);
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "DOT SPEED:  8.3 PER SEC",
                       "CHARACTER SPEED: 20.0 WPM",
                       "DOT: 20.0 WPM,  WEIGHTING: 1.000",
                       "DASH: 20.0 WPM, AVG RATIO:  3.0, LAST RATIO:  3.0",
                       "ELEMENT SPACE: 20.0 WPM, AVG RATIO:  1.0, LAST RATIO:  1.0",
                   }));
  fill(capture.histories[ElementClass::WordSpace], 420);
  lines = refreshStatistics(CodeForm::International, m1, capture, statistics);
  // A full word ring adds its own line and the word speed without waiting for letter spaces,
  // unlike the American form.
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[5], "WORD SPACE: 20.0 WPM, AVG RATIO:  7.0, LAST RATIO:  7.0");
  // Letter spaces never measured count as 0: 10 x 60 + 4 x 180 + 9 x 60 + 420 = 2280 ms.
  EXPECT_EQ(lines[6], "WORD SPEED (PARIS): 26.3 WPM");
  fill(capture.histories[ElementClass::LetterSpace], 180, 4);
  EXPECT_EQ(refreshStatistics(CodeForm::International, m1, capture, statistics).size(), 7u);
  // The mean divides by the ring size even with a slot empty: 4 x 180 / 5 = 144 ms. It is stored
  // although the letter line still waits for the fifth value.
  EXPECT_EQ(statistics.avgLetterSpaceMs, 144);
  addToRing(capture.histories[ElementClass::LetterSpace], 180);
  lines = refreshStatistics(CodeForm::International, m1, capture, statistics);
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[5], "LETTER SPACE: 20.0 WPM, AVG RATIO:  3.0, LAST RATIO:  3.0");
  EXPECT_EQ(lines[6], "WORD SPACE: 20.0 WPM, AVG RATIO:  7.0, LAST RATIO:  7.0");
}

TEST(LiveStatisticsTest, ZeroDivisorsShowZeroAndKeepTheUnit) {
  // All dots and element spaces measured as 0 ms: the unit stays at 100 ms, and every
  // figure that would divide by 0 shows 0.
  const std::pair<CodeForm, const char*> cases[] = {
      {CodeForm::American, "DOT:  0.0 WPM,  AVG RATIO:  0.00"},
      {CodeForm::International, "DOT: 12.0 WPM,  WEIGHTING: 0.000"},
  };
  for (const auto& [form, dotLine] : cases) {
    CaptureState capture = captureWith(0, 0, 0);
    LiveStatistics statistics;
    const std::vector<std::string> lines = refreshStatistics(form, m1, capture, statistics);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(capture.unitMs, 100);
    EXPECT_EQ(lines[1], "CHARACTER SPEED:  0.0 WPM");
    // American divides by the dot mean of 0 and shows 0.0; International uses the unit kept at 100
    // ms, so 1200 / 100 = 12.0 WPM.
    EXPECT_EQ(lines[2], dotLine);
  }
}

}  // namespace
}  // namespace recorder
