// Marrowby end to end on the headless machine: a keyed tone on the microphone, the
// trace measured from a screen capture taken while it runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "pc/host/headless/script_event.h"
#include "programs/headless_machine.h"
#include "programs/marrowby.h"
#include "tests/support/capture_png.h"

namespace scope {
namespace {

constexpr int trace_colour = 7;
constexpr int zero_line_colour = 4;
constexpr int first_zero_line = 50;
constexpr int last_zero_line = 400;
constexpr int trace_spacing = 50;

struct Trace {
  // For every column, how far above a zero line its raised points stand (0: none).
  std::vector<int> bar_heights = std::vector<int>(640);
  int zero_line_points = 0;
};

// A point off every zero line belongs to a bar, measured from the zero line below it.
Trace measure(const pc::ScreenCapture& capture) {
  const std::optional<pc::Picture> picture = test_support::decode_capture_png(capture.png);
  Trace trace;
  if (!picture || picture->width != 640) {
    ADD_FAILURE() << "not a capture of the graphics screen";
    return trace;
  }
  for (int y = 0; y <= last_zero_line; ++y) {
    for (int x = 0; x < picture->width; ++x) {
      const std::uint8_t colour = picture->pixels[static_cast<std::size_t>(y * picture->width + x)];
      const bool on_zero_line = y >= first_zero_line && y % trace_spacing == 0;
      if (colour == zero_line_colour && on_zero_line) ++trace.zero_line_points;
      if (colour != trace_colour || on_zero_line) continue;
      const int zero_line = std::max(first_zero_line, (y / trace_spacing + 1) * trace_spacing);
      trace.bar_heights[static_cast<std::size_t>(x)] =
          std::max(trace.bar_heights[static_cast<std::size_t>(x)], zero_line - y);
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
      programs::marrowbyMain, keyed_tone("1.0 key-down\n1.2 key-up\n2.0 capture\n2.1 press Esc\n"));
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
  EXPECT_GE(heights.front(), 30);
  // The keyed columns are one run: the bar has no gaps.
  const auto first = std::find_if(trace.bar_heights.begin(), trace.bar_heights.end(), [](int h) { return h > 0; });
  const auto last = std::find_if(trace.bar_heights.rbegin(), trace.bar_heights.rend(), [](int h) { return h > 0; });
  EXPECT_EQ(static_cast<std::size_t>(last.base() - first), heights.size());
  // Five sweeps drawn so far: their zero lines are red where no trace point covers them.
  EXPECT_GT(trace.zero_line_points, 4 * 640);
}

}  // namespace
}  // namespace scope
