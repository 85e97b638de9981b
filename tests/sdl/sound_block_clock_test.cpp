#include "hosts/sdl/sound_block_clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "hosts/sdl/speaker_synth.h"

namespace {

constexpr int rate_hz = 48000;
constexpr std::size_t block_frames = 480;  // 10 ms
constexpr std::uint64_t ms_ns = 1'000'000;

struct Ask {
  std::uint64_t now_ms;
  std::size_t frames;
  double expected_start_ms;  // machine time of the block's first frame
  bool moved;
};

struct ScheduleCase {
  const char* name;
  std::vector<Ask> asks;
};

// Its name, where gtest would print the bytes of the case.
void PrintTo(const ScheduleCase& value, std::ostream* out) { *out << value.name; }

class SoundBlockClockTest : public ::testing::TestWithParam<ScheduleCase> {};

TEST_P(SoundBlockClockTest, BlocksFollowOnOrMoveWithinOneBlock) {
  pc::SoundBlockClock clock(rate_hz, block_frames, pc::AudioPacing::Device);
  for (const Ask& ask : GetParam().asks) {
    const pc::SoundBlockClock::Block block = clock.next(ask.now_ms * ms_ns, ask.frames);
    // A block that follows on may be paced a few microseconds off the round figure.
    EXPECT_NEAR(static_cast<double>(block.start_ns), ask.expected_start_ms * ms_ns, 10'000)
        << "asked at " << ask.now_ms << " ms";
    EXPECT_EQ(block.moved, ask.moved) << "asked at " << ask.now_ms << " ms";
  }
}

// The latency starts at one block, 1 ms to settle and 2 ms for early callbacks: the
// first block asked at 100 ms starts at 87.
INSTANTIATE_TEST_SUITE_P(
    Device, SoundBlockClockTest,
    ::testing::Values(ScheduleCase{"InStep", {{100, 480, 87, false}, {110, 480, 97, false}, {120, 480, 107, false}}},
                      // A little late is followed on; more than a block late goes back to the latency.
                      ScheduleCase{"Late", {{100, 480, 87, false}, {115, 480, 97, false}, {140, 480, 127, true}}},
                      // Three blocks at once: the second lies partly ahead of what is known, so the
                      // latency grows until a burst like it fits, and the blocks follow on from there.
                      ScheduleCase{"Burst",
                                   {{100, 480, 87, false},
                                    {100, 480, 79, true},
                                    {100, 480, 89, false},
                                    {130, 480, 99, false},
                                    {130, 480, 109, false},
                                    {130, 480, 119, false}}},
                      // A server that asks for larger blocks than the device was opened with.
                      ScheduleCase{"LargerBlocks",
                                   {{100, 960, 77, false}, {120, 960, 97, false}, {140, 960, 117, false}}}),
    [](const auto& test) { return std::string(test.param.name); });

// A sound card's clock runs a little fast or slow against the machine's, and a sound
// server's callbacks come early or late by a few milliseconds: the blocks still follow
// on, and the lag stays near the latency, for minutes.
TEST(SoundBlockClockPaceTest, FollowsADeviceClockThatDriftsAndJitters) {
  for (const double drift : {-0.001, 0.0, 0.001}) {
    pc::SoundBlockClock clock(rate_hz, block_frames, pc::AudioPacing::Device);
    double lag_ns = 0;
    for (int i = 0; i < 12'000; ++i) {  // two minutes of 10 ms blocks
      const double jitter_ms = (i % 7 == 3) ? -1.5 : (i % 5 == 2) ? 1.5 : 0;
      const double now_ns = 100 * ms_ns + (i * 10 * (1 + drift) + jitter_ms) * ms_ns;
      const pc::SoundBlockClock::Block block = clock.next(static_cast<std::uint64_t>(now_ns), block_frames);
      lag_ns = now_ns - static_cast<double>(block.start_ns) - jitter_ms * ms_ns;
    }
    EXPECT_EQ(clock.moves(), 0) << "drift " << drift;
    EXPECT_NEAR(lag_ns, static_cast<double>(clock.latency_ns()), 1.5 * ms_ns) << "drift " << drift;
  }
}

// A tone that sounds while the device runs dry goes on sounding in the block that
// catches up: the state seen last continues, so the mark has no gap.
TEST(SoundBlockClockSynthTest, ToneGoesOnThroughAnUnderrun) {
  pc::SoundBlockClock clock(rate_hz, block_frames, pc::AudioPacing::Device);
  pc::SpeakerSynth synth(rate_hz);
  synth.add_change(50 * ms_ns, {.sounding = true, .divisor = 1536});
  std::vector<std::int16_t> samples(block_frames);
  for (const std::uint64_t now_ms : {100, 110, 160}) {
    const pc::SoundBlockClock::Block block = clock.next(now_ms * ms_ns, block_frames);
    synth.render(samples, block.start_ns, block.frame_ns);
    int silent_run = 0;
    int longest_silent_run = 0;
    for (const std::int16_t sample : samples) {
      silent_run = sample == 0 ? silent_run + 1 : 0;
      longest_silent_run = std::max(longest_silent_run, silent_run);
    }
    EXPECT_EQ(longest_silent_run, 0) << "block asked at " << now_ms << " ms";
  }
  EXPECT_EQ(clock.moves(), 1);
}

}  // namespace
