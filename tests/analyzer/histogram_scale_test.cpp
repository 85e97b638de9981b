#include <gtest/gtest.h>

#include <vector>

#include "analyzer/histogram_display.h"

namespace analyzer {
namespace {

// One class of `count` members whose largest run of equal durations has `peak`.
std::vector<int> classWithPeak(int peak, int count) {
  std::vector<int> durations(static_cast<std::size_t>(peak), 60);
  for (int i = peak; i < count; ++i) durations.push_back(100 + i);
  return durations;
}

TEST(HistogramScale, VerticalPercentFollowsTheLargestPeakShare) {
  struct Case {
    int peak;
    int count;
    float percent;
  };
  const Case cases[] = {{1, 10, 20}, {19, 100, 20}, {1, 5, 40},  {39, 100, 40}, {2, 5, 60},
                        {9, 20, 60}, {49, 100, 60}, {1, 2, 100}, {3, 3, 100}};
  for (const Case& c : cases) {
    for (morse::CodeForm form : {morse::CodeForm::American, morse::CodeForm::International}) {
      HistogramInput input;
      input.codeForm = form;
      // The peak sits in the last space class of the form; the marks share less.
      input.marks = {50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150};
      input.classes[morse::ElementClass::Dot] = {1, 11, 11};
      input.spaces = classWithPeak(c.peak, c.count);
      input.classes[morse::ElementClass::WordSpace] = {1, c.count, c.count};
      EXPECT_EQ(defaultScale(input).maxPercent, c.percent) << c.peak << " of " << c.count;
    }
  }
}

TEST(HistogramScale, EmptyClassesShareNothing) {
  HistogramInput input;
  input.marks = {60, 61};
  input.classes[morse::ElementClass::Dot] = {1, 2, 2};
  input.classes[morse::ElementClass::Dash] = {3, 2, 0};  // an empty class
  EXPECT_EQ(defaultScale(input).maxPercent, 100);
  input.classes = {};
  EXPECT_EQ(defaultScale(input).maxPercent, 20);
}

TEST(HistogramScale, HorizontalRatioIsEightTimesOnePointThreeFiveTimesF) {
  struct Case {
    float farnsworth;
    float ratio;
  };
  // An F edited to 0 or less would give no axis at all: the plain 10.8 stands in.
  const Case cases[] = {{1, 10.8f}, {2, 21.6f}, {3.105263f, 33.536842f}, {0, 10.8f}, {-1, 10.8f}};
  for (const Case& c : cases) {
    HistogramInput input;
    input.farnsworth = c.farnsworth;
    EXPECT_FLOAT_EQ(defaultScale(input).maxRatio, c.ratio) << c.farnsworth;
  }
}

}  // namespace
}  // namespace analyzer
