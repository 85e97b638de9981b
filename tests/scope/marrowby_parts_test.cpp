// Marrowby's parts that need no microphone: the column values, the timing line and
// the questions.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "pc/pc.h"
#include "scope/marrowby.h"
#include "scope/marrowby_column.h"
#include "scope/marrowby_timing.h"
#include "tests/console/console_rig.h"

namespace scope {
namespace {

using console::testing::ConsoleRig;

// With a group of one sample, a column stands at the sample's own vert × (128 − s),
// drawn upwards by the absolute detector.
TEST(MarrowbyColumnTest, AGroupOfOneIsTheSamplesOwnValue) {
  struct Case {
    int vert;
    int sample;
    int plain;
    int absolute;
  };
  const Case cases[] = {
      {3, 128, 0, 0},          {3, 100, 84, -84},          {3, 200, -216, -216},       {1, 0, 128, -128},
      {1, 255, -127, -127},    {255, 0, 32640, -32640},    {255, 255, -32385, -32385},  // the widest that fit
      {300, 0, 32767, -32767}, {300, 255, -32767, -32767},                              // beyond 16 bits
      {-2, 100, -56, -56},
  };
  for (const Case& c : cases) {
    const int v = sample_value(c.vert, c.sample);
    EXPECT_EQ(column_value(v, 1, Detector::Plain), c.plain) << c.vert << " x " << c.sample;
    EXPECT_EQ(column_value(v < 0 ? -v : v, 1, Detector::Absolute), c.absolute) << c.vert << " x " << c.sample;
  }
}

TEST(MarrowbyColumnTest, TheMeanRoundsHalvesToEvenAndNoSamplesGiveTheZeroLine) {
  EXPECT_EQ(column_value(5, 2, Detector::Plain), 2);
  EXPECT_EQ(column_value(7, 2, Detector::Plain), 4);
  EXPECT_EQ(column_value(-7, 2, Detector::Plain), -4);
  EXPECT_EQ(column_value(7, 2, Detector::Absolute), -4);
  EXPECT_EQ(column_value(1000, 3, Detector::Plain), 333);
  EXPECT_EQ(column_value(0, 0, Detector::Plain), 0);
  EXPECT_EQ(column_value(0, -5, Detector::Absolute), 0);
}

struct GraphicsRig : ConsoleRig {
  GraphicsRig() { console.set_graphics_mode(); }
};

TEST(MarrowbyTimingTest, TheLineOnRow28ShowsTheSweepAndTheCalibration) {
  GraphicsRig rig;
  print_timing_line(rig.console, 6.5f, 1.2f);
  EXPECT_EQ(rig.row(28), "TRACE TIME = 6.50 SEC, SAMPLE TIME = 0.1200 MSEC, MAX FREQ =  1042 HZ");
  EXPECT_EQ(rig.console.cursor_row(), 29);
  EXPECT_EQ(rig.console.cursor_column(), 1);

  // Two ticks of the clock, as the headless machine measures them at noon.
  print_timing_line(rig.console, 0.43945312f, 0.109375f);
  EXPECT_EQ(rig.row(28), "TRACE TIME = 0.44 SEC, SAMPLE TIME = 0.0109 MSEC, MAX FREQ = 11429 HZ");
}

// 10000 samples within one tick: the clock shows no time, so the line shows the
// bounds that one tick gives instead of a division by zero.
TEST(MarrowbyTimingTest, ACalibrationShorterThanATickCountsAsOneTick) {
  GraphicsRig rig;
  print_timing_line(rig.console, 1.0f, 0.0f);
  EXPECT_EQ(rig.row(28), "TRACE TIME = 1.00 SEC, SAMPLE TIME = 0.0055 MSEC, MAX FREQ = 22758 HZ");
  EXPECT_EQ(calibrated_seconds(0.5f), 0.5f);
}

TEST(MarrowbyQuestionsTest, RepliesAreMadeWholeHalvesUp) {
  struct Case {
    float reply;
    int whole;
  };
  for (const Case c : {Case{2.5f, 3}, Case{3.5f, 4}, Case{2.49f, 2}, Case{-0.5f, 0}, Case{-1.5f, -1}, Case{0.4f, 0}}) {
    EXPECT_EQ(whole_reply(c.reply), c.whole) << c.reply;
  }
}

TEST(MarrowbyQuestionsTest, EnterKeepsTheDefaultsAndRepliesChangeThem) {
  struct Case {
    const char* vert;
    const char* group_size;
    const char* absolute;
    MarrowbySettings expected;
  };
  const Case cases[] = {
      {"", "", "", {3, 10, Detector::Absolute}},
      {"2.5", "1", "y", {3, 1, Detector::Absolute}},
      {"7", "0", "N", {7, 0, Detector::Plain}},
      {"1", "250", "YES", {1, 250, Detector::Plain}},
  };
  for (const Case& c : cases) {
    GraphicsRig rig;
    rig.host.reply(c.vert);
    rig.host.reply(c.group_size);
    rig.host.reply(c.absolute);
    const MarrowbySettings settings = ask_settings(rig.console);
    EXPECT_EQ(settings.vert, c.expected.vert) << c.vert;
    EXPECT_EQ(settings.group_size, c.expected.group_size) << c.group_size;
    EXPECT_EQ(settings.detector, c.expected.detector) << c.absolute;
  }
  GraphicsRig rig;
  rig.host.reply("");
  rig.host.reply("");
  rig.host.reply("");
  ask_settings(rig.console);
  EXPECT_EQ(rig.host.transcript,
            "ENTER VERTICAL MULTIPLIER (1-10) [ 3 ] ? \n\nENTER TRACE TIME MULTIPLIER (1-100) [ 10 ] ? \n\n"
            "USE ABSOLUTE DETECTOR (Y/N) [ Y ] ? \n");
}

// A reply no 16-bit integer holds is the console's overflow, error 6, like every
// integer conversion; one inside that range is used as typed.
TEST(MarrowbyQuestionsTest, AReplyBeyond16BitsIsError6) {
  for (const char* group_size : {"32767.4", "32767.5", "-40000"}) {
    GraphicsRig rig;
    rig.host.reply("1");
    rig.host.reply(group_size);
    rig.host.reply("");
    const int error = console::testing::error_number([&] { ask_settings(rig.console); });
    EXPECT_EQ(error, std::string_view(group_size) == "32767.4" ? 0 : 6) << group_size;
  }
}

}  // namespace
}  // namespace scope
