#include "hosts/sdl/sound_block_clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <ostream>
#include <vector>

#include "hosts/sdl/speaker_change_queue.h"
#include "hosts/sdl/speaker_synth.h"

namespace {

constexpr int rate_hz = 48000;
constexpr std::size_t block_frames = 480;  // 10 ms
constexpr std::uint64_t ms_ns = 1'000'000;
constexpr std::uint64_t quiet = std::numeric_limits<std::uint64_t>::max();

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

// At the safe latency, with a tone sounding throughout.
TEST_P(SoundBlockClockTest, BlocksFollowOnOrMoveWithinOneBlock) {
  pc::SoundBlockClock clock(rate_hz, block_frames, pc::AudioPacing::Device, pc::AudioLatency::Safe);
  for (const Ask& ask : GetParam().asks) {
    const pc::SoundBlockClock::Block block = clock.next(ask.now_ms * ms_ns, ask.frames);
    // A block that follows on may be paced a few microseconds off the round figure.
    EXPECT_NEAR(static_cast<double>(block.start_ns), ask.expected_start_ms * ms_ns, 20'000)
        << "asked at " << ask.now_ms << " ms";
    EXPECT_EQ(block.moved, ask.moved) << "asked at " << ask.now_ms << " ms";
  }
}

// The latency starts at one block and 3 ms: the first block asked at 100 ms starts at 87.
INSTANTIATE_TEST_SUITE_P(
    Device, SoundBlockClockTest,
    ::testing::Values(ScheduleCase{"InStep", {{100, 480, 87, false}, {110, 480, 97, false}, {120, 480, 107, false}}},
                      // A little late is followed on; more than a block late goes back to the latency.
                      ScheduleCase{"Late", {{100, 480, 87, false}, {115, 480, 97, false}, {140, 480, 127, true}}},
                      // Three blocks at once: the second lies partly ahead of what is known, so the
                      // latency grows until a burst like it fits (with 0.5 ms of room), and the
                      // blocks follow on from there.
                      ScheduleCase{"Burst",
                                   {{100, 480, 87, false},
                                    {100, 480, 79.5, true},
                                    {100, 480, 89.5, false},
                                    {130, 480, 99.5, false},
                                    {130, 480, 109.5, false},
                                    {130, 480, 119.5, false}}},
                      // A server that asks for larger blocks than the device was opened with.
                      ScheduleCase{"LargerBlocks",
                                   {{100, 960, 77, false}, {120, 960, 97, false}, {140, 960, 117, false}}}),
    [](const auto& test) { return std::string(test.param.name); });

// A sound card's clock runs a little fast or slow against the machine's, and a sound
// server's callbacks come early or late by 1.5 ms: the blocks still follow on, and the
// lag stays near the latency, for minutes; at the low latency that is the block, the
// 1.5 ms and the room.
TEST(SoundBlockClockPaceTest, FollowsADeviceClockThatDriftsAndJitters) {
  for (const pc::AudioLatency latency : {pc::AudioLatency::Low, pc::AudioLatency::Safe}) {
    for (const double drift : {-0.001, 0.0, 0.001}) {
      pc::SoundBlockClock clock(rate_hz, block_frames, pc::AudioPacing::Device, latency);
      double lag_ns = 0;
      for (int i = 0; i < 12'000; ++i) {  // two minutes of 10 ms blocks
        const double jitter_ms = (i % 7 == 3) ? -1.5 : (i % 5 == 2) ? 1.5 : 0;
        const double now_ns = 100 * ms_ns + (i * 10 * (1 + drift) + jitter_ms) * ms_ns;
        const pc::SoundBlockClock::Block block = clock.next(static_cast<std::uint64_t>(now_ns), block_frames);
        lag_ns = now_ns - static_cast<double>(block.start_ns) - jitter_ms * ms_ns;
      }
      const bool low = latency == pc::AudioLatency::Low;
      EXPECT_EQ(clock.moves(), 0) << "drift " << drift << " low " << low;
      EXPECT_NEAR(lag_ns, static_cast<double>(clock.latency_ns()), 1.5 * ms_ns) << "drift " << drift;
      EXPECT_NEAR(static_cast<double>(clock.latency_ns()), (low ? 12.0 : 13.0) * ms_ns, 0.25 * ms_ns)
          << "drift " << drift << " low " << low;
    }
  }
}

// A fake sound server on 128-frame blocks: in step for 5 s, then asking three blocks
// at once (two further ahead) for 5 s, then in step again for 10 s. The lag grows at
// the first burst, once, and comes back down to the block and its room once the
// server asks less: while a tone sounds by the pace alone, while silent at once.
TEST(SoundBlockClockPaceTest, TheLagFollowsADeviceThatAsksFurtherAheadThenLess) {
  constexpr std::size_t frames = 128;
  constexpr double block_ns = frames * 1e9 / rate_hz;
  for (const std::uint64_t quiet_until_ns : {std::uint64_t{0}, quiet}) {
    pc::SoundBlockClock clock(rate_hz, frames, pc::AudioPacing::Device);
    double now_ns = 100 * ms_ns;
    double lag_ns = 0;
    std::uint64_t latency_in_bursts_ns = 0;
    const auto ask = [&](double at_ns) {
      const pc::SoundBlockClock::Block block = clock.next(static_cast<std::uint64_t>(at_ns), frames, quiet_until_ns);
      lag_ns = at_ns - static_cast<double>(block.start_ns);
      EXPECT_GE(lag_ns, block_ns) << "a block reaches past now at " << at_ns / 1e6 << " ms";
    };
    const auto in_step = [&](double seconds) {
      for (double end_ns = now_ns + seconds * 1e9; now_ns < end_ns; now_ns += block_ns) ask(now_ns);
    };
    in_step(5);
    EXPECT_NEAR(static_cast<double>(clock.latency_ns()), block_ns + 0.5 * ms_ns, 0.1 * ms_ns);
    for (double end_ns = now_ns + 5e9; now_ns < end_ns; now_ns += 3 * block_ns) {
      for (int b = 0; b < 3; ++b) ask(now_ns);
      latency_in_bursts_ns = clock.latency_ns();
    }
    EXPECT_EQ(clock.moves(), 1) << "quiet " << (quiet_until_ns != 0);
    EXPECT_GT(static_cast<double>(latency_in_bursts_ns), 2 * block_ns);
    EXPECT_GT(static_cast<double>(clock.asked_ahead_ns(static_cast<std::uint64_t>(now_ns))), 0.75 * block_ns);
    in_step(10);
    EXPECT_EQ(clock.moves(), 1) << "quiet " << (quiet_until_ns != 0);
    EXPECT_NEAR(static_cast<double>(clock.latency_ns()), block_ns + 0.5 * ms_ns, 0.1 * ms_ns);
    EXPECT_NEAR(lag_ns, static_cast<double>(clock.latency_ns()), 0.1 * ms_ns) << "quiet " << (quiet_until_ns != 0);
  }
}

// A program that reports its changes late (a tick met 4 ms after its time) gets a lag
// that covers it, and the lag comes down again a few seconds after it reports in time.
TEST(SoundBlockClockPaceTest, TheLagCoversChangesReportedLate) {
  constexpr std::size_t frames = 128;
  constexpr double block_ns = frames * 1e9 / rate_hz;
  pc::SoundBlockClock clock(rate_hz, frames, pc::AudioPacing::Device);
  double now_ns = 100 * ms_ns;
  for (int i = 0; i < 3000; ++i, now_ns += block_ns) {
    if (i == 1000) clock.change_reported(4 * ms_ns, static_cast<std::uint64_t>(now_ns));
    clock.next(static_cast<std::uint64_t>(now_ns), frames, quiet);
    if (i == 1001) {
      EXPECT_NEAR(static_cast<double>(clock.latency_ns()), block_ns + 4.5 * ms_ns, 0.05 * ms_ns);
      EXPECT_EQ(clock.report_delay_ns(static_cast<std::uint64_t>(now_ns)), 4 * ms_ns);
    }
  }
  EXPECT_NEAR(static_cast<double>(clock.latency_ns()), block_ns + 0.5 * ms_ns, 0.1 * ms_ns);
  EXPECT_EQ(clock.report_delay_ns(static_cast<std::uint64_t>(now_ns)), 0u);
}

// A tone that sounds while the device runs dry goes on sounding in the block that
// catches up: the state seen last continues, so the mark has no gap.
TEST(SoundBlockClockSynthTest, ToneGoesOnThroughAnUnderrun) {
  pc::SoundBlockClock clock(rate_hz, block_frames, pc::AudioPacing::Device);
  pc::SpeakerSynth synth(rate_hz);
  synth.add_change(50 * ms_ns, {.sounding = true, .divisor = 1536});
  std::vector<std::int16_t> samples(block_frames);
  for (const std::uint64_t now_ms : {100, 110, 160}) {
    const pc::SoundBlockClock::Block block = clock.next(now_ms * ms_ns, block_frames, synth.quiet_until_ns());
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

// A callback that does not run for a while (a device stalled) loses no change: what
// the ring cannot hold waits on the program's side and follows, in order.
TEST(SpeakerChangeQueueTest, ChangesBeyondTheRingFollowInOrder) {
  auto queue = std::make_unique<pc::SpeakerChangeQueue>();
  const auto push = [&](std::uint64_t at_ns) { queue->push({at_ns, {.sounding = at_ns % 2 == 1}, at_ns}); };
  std::vector<std::uint64_t> taken;
  const auto take = [&] { queue->take_all([&](const pc::SpeakerChangeQueue::Entry& e) { taken.push_back(e.at_ns); }); };
  for (std::uint64_t i = 0; i < 5000; ++i) push(i);
  take();
  EXPECT_EQ(taken.size(), 4096u);
  push(5000);
  take();
  ASSERT_EQ(taken.size(), 5001u);
  for (std::uint64_t i = 0; i < taken.size(); ++i) ASSERT_EQ(taken[i], i);
}

}  // namespace
