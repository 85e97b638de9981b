#include "analyzer/histogram_display.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "morse/timing_model.h"
#include "tests/analyzer/histogram_rig.h"

namespace analyzer::testing {
namespace {

// Dots 60 60 60 66, dashes 180 180; spaces 60 60 | 180 | 420.
HistogramInput international() {
  HistogramInput input = internationalAt60Ms();
  input.marks = {60, 60, 60, 66, 180, 180};
  setMarkClasses(input, {{1, 4, 4}, {5, 6, 2}});
  input.spaces = {60, 60, 180, 420};
  setSpaceClasses(input, {{1, 2, 2}, {3, 3, 1}, {4, 4, 1}});
  return input;
}

// Keldrin with F = 2 (R = 21.6, ratio one at x = 29.6), W = 50 ms, one duration per class.
HistogramInput american() {
  HistogramInput input;
  input.codeForm = morse::CodeForm::American;
  input.marks = {50, 50, 150, 300, 450};
  setMarkClasses(input, {{1, 2, 2}, {3, 3, 1}, {4, 4, 1}, {5, 5, 1}});
  input.spaces = {50, 100, 300, 600};
  setSpaceClasses(input, {{1, 1, 1}, {2, 2, 1}, {3, 3, 1}, {4, 4, 1}});
  input.unitMs = 50;
  input.farnsworth = 2;
  input.widths = {{{1, 3, 6, 9, 1, 2, 3, 6}}};
  input.boundaries = morse::deriveBoundaries(input.widths, morse::CodeForm::American);
  morse::applyFarnsworth(input.boundaries, morse::CodeForm::American, 2);
  return input;
}

TEST(HistogramDisplay, OverallPanelsStandWhereTheScaleSaysAndWaitForEnter) {
  HistogramRig rig({""});
  EXPECT_EQ(rig.show(international()), DisplayExit::Continue);
  ASSERT_EQ(rig.host.screens.size(), 1u);
  const pc::Screen& screen = rig.at(0);

  const std::string labels = ratioLabels({7, 14, 22, 29, 37, 44, 51, 59, 66, 74});  // 11 would need column 82
  const std::vector<std::pair<int, std::string>> rows = {{1, " 100%"},
                                                         {4, " 50%"},
                                                         {9, labels},
                                                         {10, placed({{30, "MARK RATIO"}})},
                                                         {11, " 100%"},
                                                         {14, " 50%"},
                                                         {19, labels},
                                                         {20, placed({{30, "SPACE RATIO"}})},
                                                         {22, "PRESS ENTER TO CONTINUE ?"}};
  for (const auto& [row, text] : rows) EXPECT_EQ(textRow(screen, row), text) << "row " << row;

  expectPoints(screen, {
                           // Grid every 10 pixels at full and half height, x = 1 .. 631.
                           {51, 10, 7},
                           {631, 10, 7},
                           {632, 10, 0},
                           {631, 60, 7},
                           {52, 60, 0},
                           {51, 170, 7},
                           {631, 220, 7},
                           // Axis dots grey; white ticks of 3, 9 (ratio 1) and 18 (ratio 5) pixels below
                           // the axis (the dots that follow on the same column cover their top).
                           {2, 110, 7},
                           {6, 113, 15},
                           {6, 114, 0},
                           {59, 119, 15},
                           {59, 120, 0},
                           {296, 126, 15},
                           {2, 270, 7},
                           {59, 279, 15},
                           {59, 280, 0},
                           // Dots: 3 of 4 at 60 ms (75 px), 1 of 4 at 66 ms (25 px); dashes 2 of 2.
                           {59, 109, 1},
                           {59, 35, 1},
                           {59, 34, 0},
                           {65, 85, 1},
                           {65, 84, 0},
                           {178, 10, 2},
                           {178, 9, 0},
                           // Dot to dash boundary (1.73) every 5 pixels, 20 points.
                           {103, 109, 7},
                           {103, 14, 7},
                           {103, 108, 0},
                           {103, 9, 0},
                           // Nominal dot and dash at 0.8 and 1.25, every 10 pixels, 5 points.
                           {47, 109, 5},
                           {47, 69, 5},
                           {47, 70, 0},
                           {47, 59, 0},
                           {74, 99, 5},
                           {142, 89, 5},
                           {222, 79, 5},
                           // Spaces: element (blue), letter (green), word (red); lines 1.73 and 4.58.
                           {59, 269, 1},
                           {59, 170, 1},
                           {59, 169, 0},
                           {178, 170, 2},
                           {414, 269, 4},
                           {414, 170, 4},
                           {414, 169, 0},
                           {103, 264, 7},
                           {271, 174, 7},
                           {332, 229, 5},
                           {518, 269, 5},
                       });
}

TEST(HistogramDisplay, AmericanClassesBoundariesAndFarnsworthMarkers) {
  HistogramRig rig({""});
  rig.show(american());
  const pc::Screen& screen = rig.at(0);

  EXPECT_EQ(textRow(screen, 9),
            ratioLabels({3, 7, 11, 14, 18, 22, 25, 29, 33, 37, 40, 44, 48, 51, 55, 59, 62, 66, 70, 74, 77}));
  expectPoints(screen, {
                           // Marks: dot, dash, long dash, longest dash in colours 1 to 4.
                           {30, 10, 1},
                           {89, 10, 2},
                           {178, 10, 3},
                           {266, 10, 4},
                           // Lines dot/dash 1.73, dash/long dash 4.24, long/longest dash 7.35.
                           {51, 104, 7},
                           {126, 104, 7},
                           {218, 104, 7},
                           // Markers of the nominal 1, 3, 6 and 9.
                           {24, 109, 5},
                           {37, 109, 5},
                           {71, 109, 5},
                           {111, 109, 5},
                           {142, 109, 5},
                           {222, 109, 5},
                           {213, 109, 5},
                           {333, 109, 5},
                           // Spaces: element, element long, letter, word space in colours 1 to 4.
                           {30, 170, 1},
                           {59, 170, 2},
                           {178, 170, 3},
                           {355, 170, 4},
                           // Lines element long space 1.41, Farnsworth letter 3.46 and word 8.49.
                           {42, 264, 7},
                           {103, 264, 7},
                           {251, 264, 7},
                           // Markers of 1, 2 and the stretched F x 3 and F x 6.
                           {24, 229, 5},
                           {37, 229, 5},
                           {47, 229, 5},
                           {74, 229, 5},
                           {142, 229, 5},
                           {222, 229, 5},
                           {284, 229, 5},
                           {444, 229, 5},
                       });
}

TEST(HistogramDisplay, LaterClassesOverwriteTheLinesAndMarkersOfTheFirst) {
  // Drawing order: first class, boundary lines, markers, then the other classes.
  // Dot 48 ms at x = 47.36 on the nominal dot's 0.8 marker; dash 104 ms at x = 102.6
  // on the dot to dash boundary.
  HistogramInput input = international();
  input.marks = {48, 104};
  setMarkClasses(input, {{1, 1, 1}, {2, 2, 1}});
  HistogramRig rig({""});
  rig.show(input);
  expectPoints(rig.at(0), {
                              {47, 109, 5},  // marker over the dot bar
                              {47, 108, 1},
                              {103, 109, 2},  // dash bar over the boundary line
                              {103, 104, 2},
                          });
}

TEST(HistogramDisplay, WordPanelTracesTheWordOnItsTimeAxisAndShowsItsText) {
  // "E ": a 60 ms dot and its 420 ms closing space, W = 60 ms; 638 pixels for 480 ms.
  HistogramInput input = international();
  input.mode = HistogramMode::PerWord;
  input.marks = {60};
  setMarkClasses(input, {{1, 1, 1}, {2, 1, 0}});
  input.spaces = {420};
  setSpaceClasses(input, {{1, 0, 0}, {1, 0, 0}, {1, 1, 1}});
  input.wordElements = {60, -420};
  input.title = "E ";
  HistogramRig rig({"", ""});
  EXPECT_EQ(rig.show(input), DisplayExit::Continue);
  const pc::Screen& screen = rig.at(0);

  EXPECT_EQ(textRow(screen, 27), placed({{32, "E"}}));
  EXPECT_EQ(textRow(screen, 28), "CHANGE SCALE (y/N)  [ N ] ?");
  expectPoints(screen, {
                           // Rising edge at 0, high to 79.75, falling edge at 80, low to 638, closing edge.
                           {0, 398, 3},
                           {0, 333, 3},
                           {40, 333, 3},
                           {40, 398, 0},
                           {79, 333, 3},
                           {81, 333, 0},
                           {80, 365, 3},
                           {300, 398, 3},
                           {300, 333, 0},
                           {638, 333, 3},
                           {638, 398, 3},
                           {639, 398, 0},
                           // One tick per 60 ms (79.875 px) with a dot 70 above; every third 9 long.
                           {2, 400, 7},
                           {80, 330, 7},
                           {80, 403, 15},
                           {80, 404, 0},
                           {160, 403, 15},
                           {160, 404, 0},
                           {240, 409, 15},
                           {240, 410, 0},
                           {241, 330, 0},
                       });
}

TEST(HistogramDisplay, WordTraceEdgeCases) {
  struct Case {
    const char* name;
    std::vector<int> elements;
    std::vector<Point> points;
  };
  const std::vector<Case> cases = {
      {"single mark: edge, level, closing edge", {60}, {{0, 365, 3}, {300, 333, 3}, {638, 365, 3}, {300, 398, 0}}},
      {"zero space: only its falling edge", {60, 0, 60}, {{319, 365, 3}, {319, 398, 3}, {320, 398, 0}, {320, 333, 3}}},
      {"all zero: no time to spread", {0}, {{0, 365, 3}, {1, 398, 0}, {80, 330, 0}}},
  };
  for (const Case& c : cases) {
    HistogramInput input = international();
    input.mode = HistogramMode::PerWord;
    input.wordElements = c.elements;
    HistogramRig rig({"", ""});
    EXPECT_EQ(rig.show(input), DisplayExit::Continue) << c.name;
    for (const Point& p : c.points) {
      EXPECT_EQ(pixel(rig.at(0), p.x, p.y), p.colour) << c.name << " at (" << p.x << ", " << p.y << ")";
    }
  }
}

// Counts the pixels of a colour in the two histogram panels (above each baseline).
int panelPixels(const pc::Screen& screen, int colour) {
  int n = 0;
  for (int y = 0; y < 270; ++y) {
    for (int x = 0; x < 640; ++x) n += (y != 110 && pixel(screen, x, y) == colour) ? 1 : 0;
  }
  return n;
}

TEST(HistogramDisplay, DegenerateScalesDrawWhatTheyCanAndStillPause) {
  // No unit estimate: empty frames. A tiny one puts every duration far beyond the
  // right edge, which must not reach the console as an out-of-range coordinate.
  for (float unitMs : {0.0f, -5.0f, 0.001f}) {
    HistogramInput input = international();
    input.unitMs = unitMs;
    input.marks = {60, 60, 60, 66, 180, 32767};
    HistogramRig rig({""});
    EXPECT_EQ(rig.show(input), DisplayExit::Continue) << unitMs;
    ASSERT_EQ(rig.host.screens.size(), 1u) << unitMs;
    const pc::Screen& screen = rig.at(0);
    EXPECT_EQ(panelPixels(screen, 1), 0) << unitMs;
    EXPECT_EQ(panelPixels(screen, 2), 0) << unitMs;
    EXPECT_EQ(pixel(screen, 59, 119), 15) << unitMs;
    EXPECT_EQ(textRow(screen, 22), "PRESS ENTER TO CONTINUE ?") << unitMs;
  }
}

}  // namespace
}  // namespace analyzer::testing
