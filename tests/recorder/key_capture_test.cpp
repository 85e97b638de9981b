#include "recorder/key_capture.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "recorder/fast_clock.h"

namespace recorder {
namespace {

using morse::CodeForm;
using morse::ElementClass;

// The fast clock at a tick count, as the recorder reads it.
float tickTime(int ticks) { return static_cast<float>(static_cast<double>(ticks) * 65536 / 1193180) * fastClockScale; }

ClassLimits internationalLimits() { return classLimits({1, 3, 0, 0, 1, 0, 3, 7, 2}, CodeForm::International); }

CaptureState freshCapture(float correctionMs) {
  CaptureState capture;
  capture.unitMs = 60;
  capture.correctionMs = correctionMs;
  return capture;
}

// Runs one key sample per tick, '#' closed and '.' open, from tick 100 on, as the
// recording loop sees them: the event of a closed sample first, then the release check.
void runSamples(CaptureState& capture, const ClassLimits& limits, std::string_view samples) {
  int tick = 100;
  for (const char sample : samples) {
    const float now = tickTime(tick++);
    if (sample == '#') onKeyClosed(capture, limits, now);
    pollRelease(capture, limits, now);
  }
}

std::vector<int> stored(const CaptureState& capture) {
  const auto values = recordedValues(capture);
  return {values.begin(), values.end()};
}

// Key samples in, values stored: the cases that differ only in their samples and the
// correction.
TEST(KeyCaptureTest, SampledKeyingStoresItsValues) {
  struct Case {
    const char* what;
    float correctionMs;
    std::string_view samples;
    std::vector<int> stored;
  };
  const Case cases[] = {
      // Marks from first to last closed sample: 2 and 9 ticks of 1.9997 ms; the space
      // between them 6 ticks. The first closure stores nothing.
      {"values alternate from the first closure", 0, "...###.....##########...", {4, -12, 18}},
      // A mark of a single sample is the correction, rounded.
      {"a single sample, no correction", 0, "#...", {0}},
      {"a single sample, correction 2", 2, "#...", {2}},
      {"a single sample, correction 2.5", 2.5f, "#...", {3}},
      // One open tick is bridged, two end the mark: the bridged mark runs over 6 ticks
      // (12 ms) plus the correction; it ends at its last closed sample, and the space to
      // the next closure loses the correction.
      {"one open tick bridged, two end the mark", 2, "###.###..#..", {14, -4, 2}},
      {"a space shorter than the correction is 0", 10, "#..#..", {10, 0, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CaptureState capture = freshCapture(c.correctionMs);
    runSamples(capture, internationalLimits(), c.samples);
    EXPECT_EQ(stored(capture), c.stored);
  }
}

TEST(KeyCaptureTest, TheFirstClosureStartsTheRecording) {
  CaptureState capture = freshCapture(0);
  runSamples(capture, internationalLimits(), "...###.....##########...");
  EXPECT_FALSE(capture.waitingForFirstMark);
  EXPECT_EQ(capture.recordingStartSeconds, tickTime(103));
}

TEST(KeyCaptureTest, ReleaseIsSeenAtTheSecondOpenTick) {
  CaptureState capture = freshCapture(0);
  const ClassLimits limits = internationalLimits();
  onKeyClosed(capture, limits, tickTime(10));
  EXPECT_FALSE(pollRelease(capture, limits, tickTime(11)));
  EXPECT_TRUE(capture.keyDown);
  EXPECT_TRUE(pollRelease(capture, limits, tickTime(12)));
  EXPECT_FALSE(capture.keyDown);
}

TEST(KeyCaptureTest, DurationsBeyondSixteenBitsAreHeldAtTheLimit) {
  const ClassLimits limits = internationalLimits();
  CaptureState capture = freshCapture(0);
  onKeyClosed(capture, limits, 1);
  onKeyClosed(capture, limits, 40);  // held for 39 s
  pollRelease(capture, limits, 41);
  onKeyClosed(capture, limits, 101);  // after a pause of 61 s
  EXPECT_EQ(stored(capture), (std::vector<int>{32767, -32768}));
  EXPECT_EQ(storedMilliseconds(1e30f), 32767);
  EXPECT_EQ(storedMilliseconds(-1e30f), -32768);
}

TEST(KeyCaptureTest, SpacesGoIntoTheirHistories) {
  CaptureState capture = freshCapture(0);
  const ClassLimits limits = internationalLimits();
  // Element space 60 ms, letter space 180 ms, word space 420 ms at u = 60.
  const KeyClosedOutcome first = onKeyClosed(capture, limits, 1.0f);
  EXPECT_TRUE(first.markBegan);
  EXPECT_FALSE(first.space);
  float t = 1.0f;
  for (const float space : {0.060f, 0.180f, 0.420f}) {
    pollRelease(capture, limits, t + 0.010f);
    t += space;
    const KeyClosedOutcome outcome = onKeyClosed(capture, limits, t);
    ASSERT_TRUE(outcome.space);
  }
  EXPECT_EQ(capture.histories[ElementClass::ElementSpace].last, 60);
  EXPECT_EQ(capture.histories[ElementClass::LetterSpace].last, 180);
  EXPECT_TRUE(capture.histories[ElementClass::LetterSpace].fresh);
  EXPECT_EQ(capture.histories[ElementClass::WordSpace].last, 420);
  EXPECT_EQ(capture.histories[ElementClass::Dot].position, 4);
}

TEST(KeyCaptureTest, FullStoreDropsFurtherValuesAndKeepsAlternating) {
  CaptureState capture = freshCapture(0);
  capture.waitingForFirstMark = false;
  capture.nextIndex = storeCapacity;  // the next value is a space, in the last slot
  const ClassLimits limits = internationalLimits();
  onKeyClosed(capture, limits, 2.0f);
  pollRelease(capture, limits, 2.1f);
  onKeyClosed(capture, limits, 2.2f);
  EXPECT_EQ(capture.nextIndex, storeCapacity + 1);
  EXPECT_LT(capture.markSpace[storeCapacity], 0);
  closeRecording(capture, 90);
  EXPECT_EQ(capture.nextIndex, storeCapacity + 1);
  EXPECT_EQ(capture.markSpace[storeCapacity], -180);
}

TEST(KeyCaptureTest, ClosingSpace) {
  struct Case {
    std::vector<std::int16_t> values;  // entries 1..
    double avgLetterSpaceMs;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {{}, 90, {}},                    // nothing recorded: index 0 takes it
      {{120}, 90, {120, -180}},        // ends with a mark: appended
      {{120, -300}, 90, {120, -180}},  // ends with a space: replaced
      {{0}, 0, {0, 0}},                // a mark of 0 ms is still a mark
      {{60}, 60.25, {60, -120}},       // -120.5 rounds to the even neighbour
      {{60}, 60.75, {60, -122}},
  };
  for (const Case& c : cases) {
    CaptureState capture = freshCapture(0);
    for (const std::int16_t v : c.values) capture.markSpace[static_cast<std::size_t>(capture.nextIndex++)] = v;
    closeRecording(capture, c.avgLetterSpaceMs);
    EXPECT_EQ(stored(capture), c.expected);
    if (c.values.empty()) {
      EXPECT_EQ(capture.markSpace[0], -180);
    }
  }
}

}  // namespace
}  // namespace recorder
