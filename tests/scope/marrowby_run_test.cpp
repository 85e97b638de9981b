// Marrowby end to end on the headless machine: a keyed tone on the microphone, the
// trace measured from a screen capture taken while it runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "hosts/headless/reply_script.h"
#include "hosts/headless/script_event.h"
#include "programs/headless_machine.h"
#include "programs/program_entries.h"
#include "tests/support/capture_png.h"

namespace scope {
namespace {

constexpr int trace_colour = 7;
constexpr int zero_line_colour = 4;
constexpr int first_zero_line = 50;
constexpr int last_zero_line = 400;
constexpr int trace_spacing = 50;

struct Trace {
  // For every column, how far above its zero line the trace point stands (0: on it).
  std::vector<int> bar_heights = std::vector<int>(640);
  int red_zero_line_points = 0;
  int last_trace_columns = 0;  // drawn on the eighth zero line
};

// A point on its zero line hides the line's red dot; where the dot shows, the point
// stands above it: the nearest grey point above that is on no other zero line.
Trace measure(const pc::ScreenCapture& capture) {
  const std::optional<pc::Picture> picture = test_support::decode_capture_png(capture.png);
  Trace trace;
  if (!picture || picture->width != 640) {
    ADD_FAILURE() << "not a capture of the graphics screen";
    return trace;
  }
  const auto colour = [&](int x, int y) { return picture->pixels[static_cast<std::size_t>(y * picture->width + x)]; };
  for (int x = 0; x < picture->width; ++x) {
    if (colour(x, last_zero_line) == zero_line_colour || colour(x, last_zero_line) == trace_colour) {
      ++trace.last_trace_columns;
    }
    for (int zero_line = first_zero_line; zero_line <= last_zero_line; zero_line += trace_spacing) {
      if (colour(x, zero_line) != zero_line_colour) continue;
      ++trace.red_zero_line_points;
      for (int y = zero_line - 1; y >= 0; --y) {
        if (colour(x, y) == trace_colour && y % trace_spacing != 0) {
          trace.bar_heights[static_cast<std::size_t>(x)] = zero_line - y;
          break;
        }
      }
    }
  }
  return trace;
}

programs::MachineOptions keyed_tone(std::string_view events) {
  programs::MachineOptions options;
  options.replies = {"1", "100", "Y"};
  options.events = pc::parse_event_script(events, "events");
  options.microphone.kind = pc::MicrophoneSource::Kind::KeyedTone;
  options.microphone.tone_hz = 750;
  return options;
}

// A tone keyed for 0.2 s, in the third sweep of the first screen (about 0.4 s each
// with 100 samples to a column): its envelope stands as a bar of about 0.64 of the
// tone's amplitude (100 sample steps at a multiplier of 1), and silence lies on the
// zero line.
TEST(MarrowbyRunTest, AKeyedToneShowsAsARaisedBarInTheAbsoluteDetector) {
  const programs::MachineResult result = programs::run_headless(
      programs::marrowby_main, keyed_tone("1.0 key-down\n1.2 key-up\n2.0 capture\n2.1 press Esc\n"));
  EXPECT_EQ(result.outcome, programs::MachineOutcome::Ended);
  // Esc is looked for after every column: the program ends within one.
  EXPECT_LT(result.virtual_seconds, 2.11);
  ASSERT_GE(result.captures.size(), 2u);
  const Trace trace = measure(result.captures[result.captures.size() - 2]);

  std::vector<int> heights;
  for (int h : trace.bar_heights) {
    if (h > 0) heights.push_back(h);
  }
  // 0.2 s of a sweep of about 0.4 s: some 330 of its 640 columns.
  EXPECT_GT(heights.size(), 200u);
  EXPECT_LT(heights.size(), 450u);
  std::sort(heights.begin(), heights.end());
  const int median = heights[heights.size() / 2];
  EXPECT_GE(median, 50);
  EXPECT_LE(median, 80);
  // Only the columns where the key closed or opened hold part of the tone.
  EXPECT_GE(heights[2], 30) << heights[0] << " " << heights[1];
  // The keyed columns are one run: the bar has no gaps.
  const auto first = std::find_if(trace.bar_heights.begin(), trace.bar_heights.end(), [](int h) { return h > 0; });
  const auto last = std::find_if(trace.bar_heights.rbegin(), trace.bar_heights.rend(), [](int h) { return h > 0; });
  EXPECT_EQ(static_cast<std::size_t>(last.base() - first), heights.size());
  // Silence lies on the zero line, covering its red dot.
  EXPECT_EQ(static_cast<std::size_t>(trace.red_zero_line_points), heights.size());
}

// With no card every port reads 0xFF and no wait holds a sample up: the 10000 samples
// of the calibration pass within one tick of the clock, and the timing line shows the
// bounds of one tick instead of dividing by zero.
TEST(MarrowbyRunTest, WithoutACardItRunsOnAndShowsTheOneTickBounds) {
  programs::MachineOptions options;
  options.replies = {"", "", ""};
  options.events = pc::parse_event_script("0.5 press Esc\n", "events");
  options.microphone.kind = pc::MicrophoneSource::Kind::NoCard;
  const programs::MachineResult result = programs::run_headless(programs::marrowby_main, options);
  EXPECT_EQ(result.outcome, programs::MachineOutcome::Ended);
  EXPECT_TRUE(result.transcript.starts_with("SOUNDBLASTER 16 NOT DETECTED\n")) << result.transcript;
  EXPECT_NE(result.transcript.find(" SEC, SAMPLE TIME = 0.0055 MSEC, MAX FREQ = 22758 HZ\n"), std::string::npos)
      << result.transcript;
}

std::string kit_demo_file(const std::string& name) {
  std::ifstream in(std::filesystem::path(FISTLAB_KIT_DIR) / "demo" / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The demo ./run plays: each of its captures comes just before a screen is cleared,
// so it shows all eight traces and the keyed text as bars.
TEST(MarrowbyRunTest, TheDemoCapturesTwoFullScreensOfKeyedTone) {
  ASSERT_EQ(kit_demo_file("marrowby.microphone"), "tone:750\n");
  programs::MachineOptions options = keyed_tone(kit_demo_file("marrowby.events"));
  options.replies = pc::parse_reply_script(kit_demo_file("marrowby.replies"));
  const programs::MachineResult result = programs::run_headless(programs::marrowby_main, options);
  EXPECT_EQ(result.outcome, programs::MachineOutcome::Ended);
  // The three questions, the two captures of the events and the end.
  ASSERT_EQ(result.captures.size(), 6u);
  for (std::size_t i : {3u, 4u}) {
    const Trace trace = measure(result.captures[i]);
    EXPECT_GT(trace.last_trace_columns, 320) << i;  // more than half the eighth trace
    EXPECT_GT(trace.red_zero_line_points, 1000) << i;
    EXPECT_NE(result.captures[i].text.find("TRACE TIME ="), std::string::npos) << i;
  }
}

}  // namespace
}  // namespace scope
