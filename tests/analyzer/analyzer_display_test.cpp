// What the analyzer hands the histogram display, seen on the screen: bars at the
// right ratio, in the colour of their class and of the right height.
#include <gtest/gtest.h>

#include <map>

#include "console/console.h"
#include "hosts/headless/headless_host.h"
#include "pc/pc.h"
#include "pc/screen.h"
#include "programs/program_entries.h"
#include "tests/analyzer/analyzer_run.h"
#include "tests/support/snapshot_host.h"

namespace analyzer {
namespace {

// A panel by the screen row of its baseline (the viewport starts at screen row 1);
// its bars rise over the 100 rows above it.
struct Panel {
  int baseline;
};

// For each column, the number of pixels of the colour in the panel's bar area.
std::map<int, int> columnsOf(const pc::Screen& screen, Panel panel, int colour) {
  std::map<int, int> columns;
  for (int y = panel.baseline - 100; y < panel.baseline; ++y) {
    for (int x = 0; x < pc::graphics_width; ++x) {
      if (screen.pixels[static_cast<std::size_t>(y * pc::graphics_width + x)] == colour) ++columns[x];
    }
  }
  return columns;
}

// IM-TWO.DAT loaded and then `enters` replies of Enter alone: the screen at the
// prompt that finds no reply left.
pc::Screen twoWordScreenAfter(int enterCount) {
  const AnalyzerRunDirectory directory;
  directory.copyFixture("IM-TWO.DAT");
  directory.copyFixture("IM-UNITS.DTA");
  std::vector<std::string> replies = enters(enterCount);
  replies.insert(replies.begin(), "IM-TWO.DAT");
  test_support::SnapshotHost host({.replies = std::move(replies)});
  pc::Pc machine(host, {.current_directory = directory.path()});
  host.attach(machine);
  console::Console console(machine);
  console::run_program(console, programs::varnost_main);
  return host.screens.back();
}

using Columns = std::map<int, int>;

// IM-TWO.DAT at W = 60: X1, the pixel of ratio 1, is 59.2, so a duration d stands at
// d x 59.2 / 60. The dots 57 hold half their class, which sets V to 100 and makes a
// bar of half the full height.
TEST(AnalyzerDisplay, OverallBarsStandAtTheirRatioInTheirClassColour) {
  const pc::Screen screen = twoWordScreenAfter(12);  // the dialogue and the report's pause
  ASSERT_EQ(screen.mode, pc::VideoMode::Graphics);
  const Panel marks{111};
  const Panel spaces{271};
  EXPECT_EQ(columnsOf(screen, marks, 1), (Columns{{55, 25}, {56, 50}, {57, 25}}));
  EXPECT_EQ(columnsOf(screen, marks, 2), (Columns{{178, 50}, {182, 50}}));
  EXPECT_EQ(columnsOf(screen, spaces, 1), (Columns{{61, 50}, {63, 50}}));
  EXPECT_EQ(columnsOf(screen, spaces, 2), (Columns{{178, 50}, {184, 50}}));
  EXPECT_EQ(columnsOf(screen, spaces, 4), (Columns{{395, 50}, {414, 50}}));
}

// The first word "EN " measured alone (W = 59.5), with its trace and its text.
TEST(AnalyzerDisplay, WordDisplayUsesTheWordsOwnWidth) {
  // Then the word's option question and its report's pause.
  const pc::Screen screen = twoWordScreenAfter(15);
  ASSERT_EQ(screen.mode, pc::VideoMode::Graphics);
  EXPECT_EQ(columnsOf(screen, Panel{111}, 1), (Columns{{56, 50}, {58, 50}}));
  EXPECT_EQ(columnsOf(screen, Panel{111}, 2), (Columns{{179, 100}}));
  // The trace is high at screen row 334 for the first mark, 56 of the word's 962 ms
  // on 638 pixels, and low for the letter space after it.
  auto traceAt = [&screen](int x) { return screen.pixels[static_cast<std::size_t>(334 * pc::graphics_width + x)]; };
  EXPECT_EQ(traceAt(20), 3);
  EXPECT_EQ(traceAt(37), 3);
  EXPECT_EQ(traceAt(80), 0);
  std::string title;
  for (int column = 32; column <= 34; ++column) title += static_cast<char>(screen.cell(27, column).character);
  EXPECT_EQ(title, "EN ");
}

}  // namespace
}  // namespace analyzer
