#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analyzer/histogram_display.h"
#include "tests/analyzer/analyzer_run.h"
#include "tests/analyzer/histogram_rig.h"

namespace analyzer::testing {
namespace {

// A Varnost word: dots 60 60 66 72 (half of them at 60 ms), one dash;
// element spaces all 54 ms, one word space.
HistogramInput word() {
  HistogramInput input = internationalAt60Ms();
  input.mode = HistogramMode::PerWord;
  input.marks = {60, 60, 66, 72, 180};
  setMarkClasses(input, {{1, 4, 4}, {5, 5, 1}});
  input.spaces = {54, 54, 54, 420};
  setSpaceClasses(input, {{1, 3, 3}, {4, 3, 0}, {4, 4, 1}});
  input.wordElements = {60, -54, 60, -54, 66, -54, 180, -54, 72, -420};
  input.title = "\\ ";
  return input;
}

TEST(HistogramDialogue, NewScaleRedrawsThenTheFileMenuQuestionReturns) {
  HistogramRig rig({"y", "30", "50", "", ""});
  EXPECT_EQ(rig.show(word()), DisplayExit::Continue);
  ASSERT_EQ(rig.host.screens.size(), 5u);

  // First display: automatic V = 100, so the 60 ms dots (half the class) stand 50 high.
  EXPECT_EQ(pixel(rig.at(0), 59, 60), 1);
  EXPECT_EQ(pixel(rig.at(0), 59, 59), 0);

  EXPECT_EQ(textRow(rig.at(1), 1), "MARK RATIO, SPACE RATIO:");
  EXPECT_EQ(textRow(rig.at(1), 2), "");
  EXPECT_EQ(textRow(rig.at(1), 3), "ENTER MAX HORZONTAL RATIO (2-75) [ 10.8 ] ?");
  EXPECT_EQ(textRow(rig.at(2), 5), "ENTER MAX VERTICAL PERCENT (10-100) [ 100 ] ?");

  // Redrawn with R = 30 (ratio one at x = 21.4, labels by fives) and V = 50.
  const pc::Screen& redrawn = rig.at(3);
  EXPECT_EQ(textRow(redrawn, 1), " 50%");
  EXPECT_EQ(textRow(redrawn, 4), " 25%");
  const std::string labels = placed({{3, "1"}, {14, "5"}, {27, "10"}, {41, "15"}, {54, "20"}, {67, "25"}});
  EXPECT_EQ(textRow(redrawn, 9), labels);
  EXPECT_EQ(textRow(redrawn, 19), labels);
  EXPECT_EQ(pixel(redrawn, 21, 10), 1);
  EXPECT_NE(pixel(redrawn, 21, 9), 1);  // inside the label " 50%"
  EXPECT_EQ(textRow(redrawn, 27), placed({{32, "\\"}}));
  EXPECT_EQ(textRow(redrawn, 28), "CHANGE SCALE (y/N)  [ N ] ?");

  EXPECT_EQ(textRow(rig.at(4), 2), "RETURN TO FILE MENU (Y/N) [ N ] ?");
  EXPECT_EQ(rig.console.cursor_row(), 3);
}

TEST(HistogramDialogue, EnterAtBothPromptsRedrawsTheSamePicture) {
  HistogramRig rig({"Y", "", "", "", "y"});
  EXPECT_EQ(rig.show(word()), DisplayExit::FileMenu);
  ASSERT_EQ(rig.host.screens.size(), 5u);
  EXPECT_TRUE(rig.at(0).pixels == rig.at(3).pixels);
}

TEST(HistogramDialogue, OnlyOneLetterYCountsAsYes) {
  struct Case {
    std::vector<std::string> replies;
    DisplayExit exit;
  };
  const std::vector<Case> cases = {
      {{"yes", "yes"}, DisplayExit::Continue},
      {{"Y ", "Y"}, DisplayExit::FileMenu},
      {{"n", "y"}, DisplayExit::FileMenu},
      {{"", "N"}, DisplayExit::Continue},
  };
  for (const Case& c : cases) {
    HistogramRig rig(c.replies);
    EXPECT_EQ(rig.show(word()), c.exit) << c.replies[0] << " / " << c.replies[1];
    EXPECT_EQ(rig.host.replies_used(), 2u) << c.replies[0] << " / " << c.replies[1];
  }
}

TEST(HistogramDialogue, ScaleOfZeroOrLessIsAskedAgain) {
  HistogramRig rig({"y", "0", "-3", "abc", "20", "0", "", "n", "n"});
  EXPECT_EQ(rig.show(word()), DisplayExit::Continue);
  const std::string& transcript = rig.host.transcript();
  EXPECT_EQ(occurrences(transcript, "ENTER MAX HORZONTAL RATIO (2-75) [ 10.8 ] ? "), 4);
  EXPECT_EQ(occurrences(transcript, "ENTER MAX VERTICAL PERCENT (10-100) [ 100 ] ? "), 2);
  // Redrawn with R = 20 (ratio one at x = 32) and the V kept.
  const pc::Screen& redrawn = rig.at(7);
  EXPECT_EQ(textRow(redrawn, 9),
            ratioLabels({4, 8, 12, 16, 20, 24, 28, 32, 36, 40, 44, 48, 52, 56, 60, 64, 68, 72, 76}));
  EXPECT_EQ(textRow(redrawn, 1), " 100%");
}

TEST(HistogramDialogue, EnteredScalesOutsideTheUsualRange) {
  // R below 1: ratio one lies beyond the right edge, so no label and no bar fits.
  HistogramRig narrow({"y", "0.5", "", "n", "n"});
  EXPECT_EQ(narrow.show(word()), DisplayExit::Continue);
  EXPECT_EQ(textRow(narrow.at(3), 9), "");
  EXPECT_EQ(textRow(narrow.at(3), 19), "");
  EXPECT_EQ(pixel(narrow.at(3), 59, 109), 0);
  EXPECT_EQ(pixel(narrow.at(3), 59, 0), 0);

  // V = 10: the dot bar is cut at the top of the screen, and the element space bar
  // (all 54 ms, x = 53) runs up through the mark panel.
  HistogramRig tall({"y", "", "10", "n", "n"});
  EXPECT_EQ(tall.show(word()), DisplayExit::Continue);
  expectPoints(tall.at(3), {{59, 0, 1}, {53, 0, 1}, {53, 140, 1}, {53, 269, 1}});
}

}  // namespace
}  // namespace analyzer::testing
