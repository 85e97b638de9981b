// The overall report of both analyzers on small recordings worked out by hand, by
// the element-length and by the gap method.
#include <gtest/gtest.h>

#include "tests/analyzer/analyzer_run.h"
#include "tests/support/expected_file.h"

namespace analyzer {
namespace {

using test_support::lines_between;
using test_support::matches_file;

// IM-TWO.DAT: "EN TI" at 20 WPM. Dots 56 57 57 58, dashes 180 184; element spaces
// 62 64, letter spaces 180 186, word spaces 400 420 (the closing space).
const std::string varnostOverall =
    "\fSTATISTICS OF ALL THE WORDS:\n"
    "\n"
    "DOT AVG =  57.0 MSEC,  COUNT = 4 \n"
    "DASH AVG = 182.0 MSEC,  COUNT = 2 \n"
    "ELEMENT SPACE AVG =  63.0 MSEC,  COUNT = 2 \n"
    "CHARACTER SPACE AVG = 183.0 MSEC,  COUNT = 2 \n"
    "WORD SPACE AVG = 410.0 MSEC,  COUNT = 2 \n"
    "\n"
    "DOT AND ELEMENT SPACE AVG =   60.0 MSEC\n"
    "DOT WEIGHTING =  0.950,  - 5.0 %\n"
    "DASH TO DOT RATIO =  3.2,  NO WEIGHTING =  3.0\n"
    "DASH + ELE SPACE TO DOT + ELE SPACE RATIO =  2.0\n"
    // 183 / 60 is 3.04999995 in single precision.
    "CHARACTER SPACE TO ELEMENT SPACE RATIO =  2.9,  NO WEIGHTING =  3.0\n"
    "WORD SPACE TO ELEMENT SPACE RATIO =  6.5,  NO WEIGHTING =  6.8\n"
    "\n"
    "DOT SPEED =  8.33 PER SEC\n"
    // 1200 / (667 / 11) and 60000 / 3007.
    "CHARACTER SPEED =  19.8 WPM\n"
    "WORD SPEED (PARIS) =  20.0 WPM\n"
    "\n"
    "DOT STADARD DEVIATION =   0.71\n"
    "DASH STADARD DEVIATION =   2.00\n"
    "ELEMENT SPACE STADARD DEVIATION =   1.00\n"
    "CHARACTER SPACE STADARD DEVIATION =   3.00\n"
    "WORD SPACE STADARD DEVIATION =  10.00\n"
    "\n"
    "PRESS ENTER TO CONTINUE ? \n"
    "\n";

// The slice keeps the form feed in front of the title and stops before the next one. Without a
// later form feed the result is empty and the comparison fails.
std::string overallReport(const std::string& transcript) {
  return between(transcript, "\fSTATISTICS OF ALL THE WORDS:", "\f");
}

TEST(AnalyzerReport, VarnostByElementLength) {
  // Name, then the dialogue: times, separation, two speeds, F, W and five boundaries.
  const auto result = runAnalyzer("varnost", {{"IM-TWO.DAT", "IM-UNITS.DTA"}, [] {
                                                auto r = enters(13);
                                                r[0] = "IM-TWO.DAT";
                                                return r;
                                              }()});
  EXPECT_TRUE(matches_file(lines_between(result.transcript, "SORTING MARK AND SPACE ARRAY", "STATISTICS OF ALL"),
                           "expected/analyzer/varnost-length-options.txt"));
  EXPECT_EQ(overallReport(result.transcript), varnostOverall);
}

TEST(AnalyzerReport, VarnostByGapWithBordersAndTimeLists) {
  // Times on, gap method, two ratios, two speeds, F and W; then the pause after the
  // time lists and the one after the report.
  const auto result = runAnalyzer(
      "varnost", {{"IM-TWO.DAT", "IM-UNITS.DTA"}, {"IM-TWO.DAT", "y", "g", "", "", "", "", "", "", "", ""}});
  EXPECT_TRUE(matches_file(lines_between(result.transcript, "ENTER MARK DIFFERENCE RATIO", "STATISTICS OF ALL"),
                           "expected/analyzer/varnost-gap-borders.txt"));
  EXPECT_EQ(overallReport(result.transcript), varnostOverall);
}

// AM-TWO.DAT: "RO TL0". Dots 58 62 60 58 62, one each of dash 180, long dash 300
// and longest dash 420; element space 64, element long spaces 118 122, letter
// spaces 176 184 180, word spaces 360 366.
TEST(AnalyzerReport, KeldrinByElementLength) {
  auto replies = enters(17);
  replies[0] = "AM-TWO.DAT";
  const auto result = runAnalyzer("keldrin", {{"AM-TWO.DAT", "AM-UNITS.DTA"}, replies});
  EXPECT_TRUE(matches_file(lines_between(result.transcript, "ELEMENT WIDTH (MSEC)", "STATISTICS OF ALL"),
                           "expected/analyzer/keldrin-length-boundaries.txt"));
  EXPECT_EQ(overallReport(result.transcript),
            "\fSTATISTICS OF ALL THE WORDS:\n"
            "\n"
            "DOT AVG =  60.0 MSEC,  COUNT = 5 \n"
            "DASH AVG = 180.0 MSEC,  COUNT = 1 \n"
            "DASH LONG AVG = 300.0 MSEC,  COUNT = 1 \n"
            "DASH LONGEST AVG = 420.0 MSEC,  COUNT = 1 \n"
            "ELEMENT SPACE AVG =  64.0 MSEC,  COUNT = 1 \n"
            "ELEMENT LONG SPACE AVG = 120.0 MSEC,  COUNT = 2 \n"
            "CHARACTER SPACE AVG = 180.0 MSEC,  COUNT = 3 \n"
            "WORD SPACE AVG = 363.0 MSEC,  COUNT = 2 \n"
            "\n"
            "DOT AND ELEMENT SPACE AVG =   62.0 MSEC\n"
            "DOT WEIGHTING =  0.968,  - 3.2 %\n"
            "DASH TO DOT RATIO =  3.0,  NO WEIGHTING =  2.9\n"
            "DASH + ELE SPACE TO DOT + ELE SPACE RATIO =  2.0\n"
            "DASH LONG TO DOT RATIO =  5.0,  NO WEIGHTING =  4.8\n"
            "DASH LONGEST TO DOT RATIO =  7.0,  NO WEIGHTING =  6.8\n"
            "ELEMENT LONG SPACE TO ELEMENT SPACE RATIO =  1.9,  NO WEIGHTING =  1.9\n"
            "CHARACTER SPACE TO ELEMENT SPACE RATIO =  2.8,  NO WEIGHTING =  2.9\n"
            "WORD SPACE TO ELEMENT SPACE RATIO =  5.7,  NO WEIGHTING =  5.9\n"
            "\n"
            "DOT SPEED =  8.06 PER SEC\n"
            // 1463.41 / (552 / 9) and 60000 / 2479 (MORSE at the class averages).
            "CHARACTER SPEED =  23.9 WPM\n"
            "WORD SPEED (MORSE) =  24.2 WPM\n"
            "\n"
            "PRESS ENTER TO CONTINUE ? \n"
            "\n"
            "DOT STADARD DEVIATION =   1.79\n"
            "DASH STADARD DEVIATION =   0.00\n"
            "LONG DASH STADARD DEVIATION =   0.00\n"
            "LONGEST DASH STADARD DEVIATION =   0.00\n"
            "ELEMENT SPACE STADARD DEVIATION =   0.00\n"
            "ELEMENT LONG SPACE STADARD DEVIATION =   2.00\n"
            "CHARACTER SPACE STADARD DEVIATION =   3.27\n"
            "WORD SPACE STADARD DEVIATION =   3.00\n"
            "\n"
            "PRESS ENTER TO CONTINUE ? \n"
            "\n");
}

// With the times shown, "L" classifies twice (borders and the dot and element space
// lists appear twice), any other length answer once.
TEST(AnalyzerReport, OnlyLClassifiesASecondTime) {
  struct Case {
    std::string separation;
    int classifications;
  };
  // An empty reply takes the default L and the small letter counts as well. X still goes the
  // length way, but with one pass.
  for (const Case& c : {Case{"", 2}, Case{"l", 2}, Case{"X", 1}}) {
    auto replies = enters(16);
    replies[0] = "AM-TWO.DAT";
    replies[1] = "y";
    replies[2] = c.separation;
    const auto result = runAnalyzer("keldrin", {{"AM-TWO.DAT", "AM-UNITS.DTA"}, replies});
    SCOPED_TRACE("separation \"" + c.separation + "\"");
    // Five dots fill positions 1 to 5 of the sorted marks, so the three dash classes start at 6, 7
    // and 8.
    EXPECT_EQ(occurrences(result.transcript, "MARK ARRAY BORDERS\n 1 = 6 \n 2 = 7 \n 3 = 8 \n"), c.classifications);
    EXPECT_EQ(occurrences(result.transcript, " 58   58   60   62   62  < DOT\n"), c.classifications);
    EXPECT_EQ(occurrences(result.transcript, " 64  < ELEMENT SPACE\n"), c.classifications);
    // The long dash list appears once even when L classifies twice, so the extra pass does not
    // print it.
    EXPECT_EQ(occurrences(result.transcript, " 300  < LONG-DASH\n"), 1);
    EXPECT_EQ(occurrences(result.transcript, " 360   366  < WORD SPACE\n\nPRESS ENTER TO CONTINUE ? \n"), 1);
  }
}

// A mark of 103 ms is a dot and one of 104 ms a dash at W = 60 with 1.73 (103.8 ms);
// a mark equal to boundary x W is a dash.
TEST(AnalyzerReport, MarksAtTheDotDashBoundary) {
  struct Case {
    // Typed as the eighth reply, at the dot to dash question; empty keeps 1.73.
    std::string boundary;
    std::string dots;
    std::string dashes;
  };
  // With 1.73, 103 is the one dot, and 104 and 120 average 112.0. With 2 the limit is 120: 103 and
  // 104 average 103.5, and the mark of exactly 120 stays a dash.
  for (const Case& c : {Case{"", "DOT AVG = 103.0 MSEC,  COUNT = 1 \n", "DASH AVG = 112.0 MSEC,  COUNT = 2 \n"},
                        Case{"2", "DOT AVG = 103.5 MSEC,  COUNT = 2 \n", "DASH AVG = 120.0 MSEC,  COUNT = 1 \n"}}) {
    const AnalyzerRunDirectory directory;
    directory.copyFixture("IM-UNITS.DTA");
    // The first number counts the durations, the closing zero included: three marks, three
    // negative spaces and the 0 make 7.
    directory.write("IM-EDGE.DAT", " 7 \r\n 20.0, 20.0\r\n  103,  -60,  104,  -60,  120, -420,    0\r\n");
    // "X": the length method with a single classification at W = 60.
    const auto result =
        runIn(directory, "varnost", {"IM-EDGE.DAT", "", "X", "", "", "", "", c.boundary, "", "", "", "", ""});
    SCOPED_TRACE("boundary \"" + c.boundary + "\"");
    const std::string report = overallReport(result.transcript);
    EXPECT_NE(report.find(c.dots), std::string::npos) << report;
    EXPECT_NE(report.find(c.dashes), std::string::npos) << report;
  }
}

// Keldrin's gap rule: three borders at most, the missing ones past the end of the list.
TEST(AnalyzerReport, KeldrinGapBorders) {
  const AnalyzerRunDirectory directory;
  directory.copyFixture("AM-UNITS.DTA");
  directory.write("AM-GAP.DAT",
                  " 13 \r\n 20.0, 20.0\r\n   58,  -60,   60,  -60,   61,  -60,  180,  -60,  185,  -60,  190, -400\r\n"
                  "    0\r\n");
  const auto result = runIn(directory, "keldrin", {"AM-GAP.DAT", "y", "g", "", "", "", "", "", "", ""});
  EXPECT_TRUE(matches_file(lines_between(result.transcript, "MARK ARRAY BORDERS", "< LONGEST-DASH"),
                           "expected/analyzer/keldrin-gap-borders.txt"));
}

}  // namespace
}  // namespace analyzer
