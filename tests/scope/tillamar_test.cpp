// Tillamar on the headless machine: scripted keys and microphone, judged by its
// transcript and its screen captures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "hosts/headless/script_event.h"
#include "programs/headless_machine.h"
#include "scope/tillamar_settings.h"
#include "scope/tillamar_status.h"
#include "tests/console/console_rig.h"
#include "tests/support/capture_png.h"
#include "tests/support/scratch_directory.h"

namespace scope {
namespace {

using programs::MachineResult;
using Kind = pc::MicrophoneSource::Kind;

// Codes 24 and 25 are the up and down arrows of the PC's character set. The text grid keeps them
// as single characters, so the expected legend is built from these rather than from printable
// text.
constexpr char arrow_up = 24;
constexpr char arrow_down = 25;

// Reads in binary so the bytes reach the scratch disk unchanged, line ends included. If the file
// cannot be opened the result is an empty string, which run_tillamar takes as "no preset file".
std::string kit_presets() {
  std::ifstream in(std::filesystem::path(FISTLAB_KIT_DIR) / "PRESET.DTA", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// What a test may vary. Designated initializers let a test name just the fields it changes; the
// rest stay at the kit's presets, silence, a card at the default base, a 60 second limit and a
// clock that starts at noon. An empty `presets` means no PRESET.DTA is written.
struct Run {
  std::string presets = kit_presets();
  std::string events{};
  pc::MicrophoneSource microphone{.kind = Kind::Silence};
  std::uint16_t sound_card_base = pc::sound_card_default_base;
  double max_seconds = 60;
  double clock_seconds = 12 * 3600.0;
};

// Runs the program in a folder of its own that is gone on return, so tests judge it by what the
// result carries. The single empty reply answers the Enter prompt. That reply makes a capture too,
// which is why the first scripted capture is captures[1], not captures[0].
MachineResult run_tillamar(const Run& run) {
  test_support::ScratchDirectory disk;
  if (!run.presets.empty()) disk.write("PRESET.DTA", run.presets);
  return programs::run_headless("tillamar", {.directory = disk.path(),
                                             .replies = {""},
                                             .events = pc::parse_event_script(run.events, "events"),
                                             .microphone = run.microphone,
                                             .sound_card_base = run.sound_card_base,
                                             .max_seconds = run.max_seconds,
                                             .start_seconds_since_midnight = run.clock_seconds});
}

// Row r (1-based) of a capture's text grid.
std::string row_of(const pc::ScreenCapture& capture, int r) {
  // Row r starts after the (r-1)th newline. r must lie within the grid: a newline that is not
  // found gives npos, and npos + 1 wraps to 0, the start of row 1.
  std::size_t start = 0;
  for (int i = 1; i < r; ++i) start = capture.text.find('\n', start) + 1;
  return capture.text.substr(start, capture.text.find('\n', start) - start);
}

// How far the lit pixels of the columns [from, to) reach from a trace's zero line,
// below the status rows.
int trace_reach(const pc::ScreenCapture& capture, int trace_top, int from, int to) {
  // Returns the largest vertical distance, above or below, from trace_top to a lit pixel. A bare
  // zero line gives 0, and -1 means that nothing was lit or the capture could not be decoded.
  // Other traces within the columns would count as well, so the capture has to come while the
  // first is still the only one.
  const std::optional<pc::Picture> picture = test_support::decode_capture_png(capture.png);
  EXPECT_TRUE(picture.has_value());
  if (!picture) return -1;
  // Status text would otherwise pass for signal: a lit pixel at y = 10 is 90 away from a zero line
  // at 100.
  constexpr int below_status = 48;
  int reach = -1;
  for (int y = below_status; y < picture->height; ++y) {
    for (int x = from; x < to; ++x) {
      if (picture->pixels[static_cast<std::size_t>(y * picture->width + x)] != 0)
        reach = std::max(reach, std::abs(y - trace_top));
    }
  }
  return reach;
}

TEST(Tillamar, StartUpScreenDetectsTheCardAndWaitsForEnter) {
  const std::string banner =
      "\n TILLAMAR v1.0\n FILTERED SCOPE FOR HAND-SENT MORSE TONES\n F1..F9 CHANGE THE SETTINGS WHILE THE TRACE "
      "RUNS\n\n"
      " FOR SOUND BLASTER 16 AND MSDOS\n 4th AND 8th ORDER IIR DIGITAL BANDPASS FILTERS\n"
      " USE AUTOEXEC.BAT OR SB16SET TO SET MIC VOLUME TO 75% AND INPUT GAIN TO 4\n"
      " PRESS ESC OR 'CTRL C' KEY TO QUIT\n\n";
  struct Case {
    Kind microphone;
    std::uint16_t base;
    std::string line;
  };
  // The program runs on without a card, so the last case also has to finish as Ended. The form
  // feed closing the expected text is the screen being cleared after the reply; starts_with leaves
  // the sweep's own output out of the comparison.
  for (const Case& c : {Case{Kind::Silence, 0x220, "SOUNDBLASTER 16 DETECTED AT 220 H"},
                        Case{Kind::Silence, 0x280, "SOUNDBLASTER 16 DETECTED AT 280 H"},
                        Case{Kind::NoCard, 0x220, "SOUNDBLASTER 16 NOT DETECTED"}}) {
    const MachineResult result =
        run_tillamar({.events = "0.1 press Esc\n", .microphone = {.kind = c.microphone}, .sound_card_base = c.base});
    EXPECT_EQ(result.outcome, programs::MachineOutcome::Ended);
    EXPECT_TRUE(result.transcript.starts_with(banner + c.line + "\n\nPRESS ENTER TO CONTINUE? \n\f"))
        << result.transcript;
  }
}

TEST(Tillamar, AMissingOrShortPresetFileEndsTheProgramWithItsError) {
  // Empty presets leave the file out altogether, which is BASIC's error 53, file not found. The
  // second text holds five values, one short of the six in the one-line preset of the eight-trace
  // test, so reading runs past the end: error 62.
  for (const auto& [presets, error] :
       {std::pair{std::string(), "Error 53"}, std::pair{std::string(" 1, 25, 420\r\n 1, 25\r\n"), "Error 62"}}) {
    const MachineResult result = run_tillamar({.presets = presets});
    EXPECT_EQ(result.outcome, programs::MachineOutcome::Error);
    // The prompt is still expected, so a bad preset file must not cut the start-up text short.
    EXPECT_NE(result.transcript.find("PRESS ENTER TO CONTINUE? \n"), std::string::npos);
    EXPECT_NE(result.transcript.find(error), std::string::npos) << result.transcript;
  }
}

TEST(Tillamar, StatusRowsShowTheSettingsTheLegendAndTheLastSweep) {
  // Captures on the first sweep, after the first and after F9 and F8 in the second.
  const MachineResult result =
      run_tillamar({.events = "0.5 capture\n2.2 capture\n2.3 press F9\n2.3 press F8\n2.4 capture\n4.5 press Esc\n"});
  ASSERT_EQ(result.captures.size(), 5u);  // the reply, the three, the end
  const std::string legend = std::string("    F1") + arrow_down + ", F2" + arrow_up + "       F3" + arrow_down +
                             ", F4" + arrow_up + "       F5" + arrow_down + ", F6" + arrow_up + "       F7" +
                             arrow_down + ", F8" + arrow_up + "       F9" + arrow_up;
  const std::string settings = "    vert: 1        sweep: 25      sample: 428    filter:        order:";
  EXPECT_EQ(row_of(result.captures[1], 1), settings);
  EXPECT_EQ(row_of(result.captures[1], 2), legend);
  // Time and rate describe a finished sweep, so both are zero while the first one is still
  // running.
  EXPECT_EQ(row_of(result.captures[1], 3), "                   0.00 SEC           0 HZ       500-1000 HZ    4");
  // 640 columns of 25 samples make 16000 samples; at 8094 a second that is about 1.977 s, shown as
  // 1.98.
  EXPECT_EQ(row_of(result.captures[2], 3), "                   1.98 SEC        8094 HZ       500-1000 HZ    4");
  // Column 48 is the blank that begins the filter's label, so the comparison skips time and rate.
  // F8 moved the band from 500-1000 to 300-3000 and F9 the order from 4 to 8.
  EXPECT_EQ(row_of(result.captures[3], 3).substr(48), " 300-3000 HZ    8");
  EXPECT_EQ(row_of(result.captures[3], 1), settings);
}

// A key drawn status line in the first sweep has no sweep's time to divide by.
TEST(Tillamar, KeysInTheFirstSweepShowNoRate) {
  const MachineResult result = run_tillamar({.events = "0.2 press F9\n0.3 capture\n1.0 press F2\n1.1 capture\n"
                                                       "2.2 capture\n2.3 press Esc\n"});
  ASSERT_EQ(result.captures.size(), 5u);
  EXPECT_EQ(row_of(result.captures[1], 3), "                   0.00 SEC           0 HZ       500-1000 HZ    8");
  EXPECT_EQ(row_of(result.captures[2], 3), "                   0.00 SEC           0 HZ       500-1000 HZ    8");
  // The same sweep in which the keys were pressed gives its time and rate once it has ended; the
  // redraws in between did not disturb its measurement.
  EXPECT_TRUE(row_of(result.captures[3], 3).starts_with("                   1.98 SEC        8094 HZ"))
      << row_of(result.captures[3], 3);
}

TEST(Tillamar, ASweepAcrossMidnightTakesItsOwnTime) {
  // 86399 is one second before midnight, so the clock drops back to 0 during the two-second sweep
  // and a plain end minus start would be hugely negative. The sweep may span 36 or 37 clock ticks
  // of about 55 ms, 1.98 or 2.03 s, so both are accepted, with the leading digits of the rate that
  // goes with each.
  const MachineResult result = run_tillamar({.events = "2.2 capture\n2.3 press Esc\n", .clock_seconds = 86399});
  const std::string row_3 = row_of(result.captures[1], 3);
  EXPECT_TRUE(row_3.starts_with("                   1.98 SEC        80") ||
              row_3.starts_with("                   2.03 SEC        78"))
      << row_3;
}

TEST(Tillamar, AnInBandToneDrawsALargeTraceAndAnOutOfBandToneASmallOne) {
  // F7 selects filter 1 (650-850 Hz) at once; the capture comes in the first sweep.
  const std::string events = "0 key-down\n0.05 press F7\n1.5 capture\n3 press Esc\n";
  const auto reach_for = [&](double hz) {
    const MachineResult result =
        run_tillamar({.events = events, .microphone = {.kind = Kind::KeyedTone, .tone_hz = hz}});
    EXPECT_EQ(row_of(result.captures[1], 3).substr(48), " 650-850 HZ     4");
    // The first trace has its zero line at 100. At 1.5 s a sweep of about 2 s is well past column
    // 350, and column 100 comes some 0.3 s in, after F7 has changed the filter, so the columns
    // measured hold the new filter's output.
    return trace_reach(result.captures[1], 100, 100, 350);
  };
  EXPECT_GT(reach_for(750), 80);
  EXPECT_LT(reach_for(2000), 5);
  EXPECT_LT(reach_for(2000), 5);
}

TEST(Tillamar, EscActsAtTheEndOfASweepAndOnlyAsTheOneWaitingKey) {
  // A sweep takes about 2 s; the program ends at the end of the sweep Esc was typed in,
  // or of the next one when another key waited before it.
  struct Case {
    std::string events{};
    double end_from;
    double end_to;
  };
  // In the second case x is the key waiting when the first sweep ends, so Esc has to wait for the
  // end of the second, near 4 s. In the third F2 has been taken from the keyboard mid-sweep, so
  // Esc is alone by the first end.
  for (const Case& c : {Case{"0.5 press Esc\n", 2, 2.2}, Case{"0.4 press x\n0.5 press Esc\n", 4, 4.5},
                        Case{"0.4 press F2\n0.5 press Esc\n", 2, 2.2}}) {
    const MachineResult result = run_tillamar({.events = c.events + "1 capture\n"});
    EXPECT_EQ(result.outcome, programs::MachineOutcome::Ended) << c.events;
    EXPECT_GE(result.virtual_seconds, c.end_from) << c.events;
    EXPECT_LE(result.virtual_seconds, c.end_to) << c.events;
  }
  // A function key acts at once, mid-sweep.
  const MachineResult result = run_tillamar({.events = "0.4 press F2\n0.5 press Esc\n1 capture\n"});
  EXPECT_TRUE(row_of(result.captures[1], 1).starts_with("    vert: 2 ")) << row_of(result.captures[1], 1);
}

TEST(Tillamar, EveryScreenHoldsEightTracesFromTheTop) {
  // Sweeps of 640 samples without delay: many screens in half a second.
  const MachineResult result =
      run_tillamar({.presets = " 1, 1, 1, 1, 1, 1\r\n", .events = "0.5 capture\n0.6 press Esc\n"});

  // Silence draws each trace as its zero line: those on the screen are 100, 150, ...
  // in order, never more than eight, and the screen was cleared after every eighth.
  const std::optional<pc::Picture> picture = test_support::decode_capture_png(result.captures[1].png);
  ASSERT_TRUE(picture.has_value());
  std::vector<int> lines;
  for (int y = 48; y < picture->height; ++y) {
    const auto row = picture->pixels.begin() + y * picture->width;
    // A row counts as a zero line when more than half of its pixels are lit, so a trace that has
    // not yet reached mid-screen is left out.
    if (std::count_if(row, row + picture->width, [](std::uint8_t p) { return p != 0; }) > picture->width / 2)
      lines.push_back(y);
  }
  ASSERT_FALSE(lines.empty());
  // Eight traces therefore have their zero lines at 100 to 450.
  for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], 100 + 50 * static_cast<int>(i));
  EXPECT_LE(lines.size(), 8u);
  // One form feed already follows the Enter prompt, so a count of one would not show that any full
  // screen was cleared.
  EXPECT_GE(std::count(result.transcript.begin(), result.transcript.end(), '\f'), 3);
}

}  // namespace
}  // namespace scope

namespace scope {
namespace {

// The status rows of a sweep that took less than one tick, and of one that took two.
TEST(TillamarStatus, ASweepShorterThanATickShowsALowerBoundOfTheRate) {
  console::testing::ConsoleRig rig;
  rig.console.set_graphics_mode();
  TillamarSettings settings;
  select_filter(settings.filter, 3, 8);
  // Parks the cursor away from the status rows: drawing them has to put it back where it was.
  rig.console.locate(20, 7);
  draw_status_line(rig.console, settings, {.sample_count = 640, .sweep_seconds = 0, .swept = true});
  // A time of 0 means less than one tick of the PC timer, which runs at about 18.2065 Hz. The 640
  // samples therefore came faster than 640 * 18.2065 = 11652 a second, and the ">" marks that as a
  // lower bound.
  EXPECT_EQ(rig.row(3), "                   0.00 SEC      >11652 HZ       300-3000 HZ    8");
  EXPECT_EQ(rig.console.cursor_row(), 20);
  EXPECT_EQ(rig.console.cursor_column(), 7);
  // No samples, or no finished sweep, gives a plain 0 without the ">", even when a sample count is
  // present.
  draw_status_line(rig.console, settings, {.sample_count = 0, .sweep_seconds = 0, .swept = true});
  EXPECT_EQ(rig.row(3), "                   0.00 SEC           0 HZ       300-3000 HZ    8");
  draw_status_line(rig.console, settings, {.sample_count = 640, .sweep_seconds = 0, .swept = false});
  EXPECT_EQ(rig.row(3), "                   0.00 SEC           0 HZ       300-3000 HZ    8");
  draw_status_line(rig.console, settings, {.sample_count = 16000, .sweep_seconds = 2.0f, .swept = true});
  EXPECT_EQ(rig.row(3), "                   2.00 SEC        8000 HZ       300-3000 HZ    8");
}

TEST(TillamarKeys, EachKeyChangesItsSettingWithinItsLimits) {
  struct Case {
    int key;
    int vert, sweep, delay;
    float filter_number;
    int expect_vert, expect_sweep, expect_delay;
    float expect_filter_number;
  };
  // F1 and F3 stop at 1, F2 at 32767, the largest 16-bit integer. F5 and F6 move the delay by ten:
  // 5 - 10 is raised to 1, but 32760 + 10 would pass 32767 and so leaves 32760 as it is. F7 steps
  // the filter down and wraps from 1 to 3; F8 steps up and wraps from 3 to 1.
  const Case cases[] = {
      {1, 3, 5, 50, 2, 2, 5, 50, 2},         {1, 1, 5, 50, 2, 1, 5, 50, 2}, {2, 3, 5, 50, 2, 4, 5, 50, 2},
      {2, 32767, 5, 50, 2, 32767, 5, 50, 2}, {3, 3, 1, 50, 2, 3, 1, 50, 2}, {4, 3, 5, 50, 2, 3, 6, 50, 2},
      {5, 3, 5, 5, 2, 3, 5, 1, 2},           {5, 3, 5, 50, 2, 3, 5, 40, 2}, {6, 3, 5, 50, 2, 3, 5, 60, 2},
      {6, 3, 5, 32760, 2, 3, 5, 32760, 2},   {7, 3, 5, 50, 1, 3, 5, 50, 3}, {7, 3, 5, 50, 3, 3, 5, 50, 2},
      {8, 3, 5, 50, 3, 3, 5, 50, 1},         {8, 3, 5, 50, 1, 3, 5, 50, 2},
  };
  for (const Case& c : cases) {
    TillamarSettings s;
    s.vert = c.vert;
    s.sweep = c.sweep;
    s.sample_delay = c.delay;
    s.filter_number = c.filter_number;
    // The number and the selected filter are separate state, so they are made to agree before the
    // key; the label check below shows that the key changes them together.
    select_filter(s.filter, static_cast<int>(c.filter_number), 4);
    apply_function_key(s, c.key);
    EXPECT_EQ(s.vert, c.expect_vert) << "F" << c.key;
    EXPECT_EQ(s.sweep, c.expect_sweep) << "F" << c.key;
    EXPECT_EQ(s.sample_delay, c.expect_delay) << "F" << c.key;
    EXPECT_EQ(s.filter_number, c.expect_filter_number) << "F" << c.key;
    const char* labels[] = {"", " 650-850", " 500-1000", " 300-3000"};
    EXPECT_EQ(s.filter.label, labels[static_cast<int>(c.expect_filter_number)]) << "F" << c.key;
  }
}

TEST(TillamarKeys, F9SwitchesOrderWithEachOrdersOwnSweepAndDelay) {
  TillamarSettings s;
  s.sweep_4 = 25;
  s.delay_4 = 420;
  s.sweep_8 = 12.5f;  // rounds to the even 12
  s.delay_8 = 300;
  s.sweep = 30;  // changed by keys since the start
  s.sample_delay = 440;
  s.filter_number = 3;
  select_filter(s.filter, 3, 4);

  // Leaving order 4 stores the current 30 and 440 over 25 and 420 before order 8's own pair is
  // loaded.
  apply_function_key(s, 9);
  EXPECT_EQ(s.filter.order, 8);
  // The band stays while the order changes.
  EXPECT_EQ(s.filter.label, " 300-3000");
  EXPECT_EQ(s.sweep, 12);
  EXPECT_EQ(s.sample_delay, 300);
  // F4 raises order 8's sweep from 12 to 13, and the F9 after it has to store that value.
  apply_function_key(s, 4);
  apply_function_key(s, 9);
  EXPECT_EQ(s.filter.order, 4);
  // 30 is the value in use when order 4 was left, not the 25 it began with.
  EXPECT_EQ(s.sweep, 30);
  EXPECT_EQ(s.sample_delay, 440);
  // The stored sweep is now the whole number 13; the fraction of the initial 12.5 is gone.
  EXPECT_EQ(s.sweep_8, 13);
  apply_function_key(s, 9);
  EXPECT_EQ(s.sweep, 13);
}

}  // namespace
}  // namespace scope
