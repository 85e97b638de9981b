#include "pc/host/sdl/sound_block_clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "pc/host/sdl/speaker_synth.h"

namespace {

constexpr int rate_hz = 48000;
constexpr std::size_t block_frames = 480;  // 10 ms
constexpr std::uint64_t ms_ns = 1'000'000;

struct Ask {
  std::uint64_t now_ms;
  std::size_t frames;
  std::uint64_t expected_start_ms;  // machine time of the block's first frame
  bool moved;
};

struct ScheduleCase {
  const char* name;
  std::vector<Ask> asks;
};

class SoundBlockClockTest : public ::testing::TestWithParam<ScheduleCase> {};

TEST_P(SoundBlockClockTest, BlocksFollowOnOrMoveWithinOneBlock) {
  pc::SoundBlockClock clock(rate_hz, block_frames, pc::AudioPacing::Device);
  for (const Ask& ask : GetParam().asks) {
    const pc::SoundBlockClock::Block block = clock.next(ask.now_ms * ms_ns, ask.frames);
    EXPECT_EQ(block.start_ns, ask.expected_start_ms * ms_ns) << "asked at " << ask.now_ms << " ms";
    EXPECT_EQ(block.moved, ask.moved) << "asked at " << ask.now_ms << " ms";
  }
}

// The latency starts at one block and 1 ms: the first block asked at 100 ms starts at 89.
INSTANTIATE_TEST_SUITE_P(
    Device, SoundBlockClockTest,
    ::testing::Values(ScheduleCase{"InStep", {{100, 480, 89, false}, {110, 480, 99, false}, {120, 480, 109, false}}},
                      // A little late is followed on; more than a block late goes back to the latency.
                      ScheduleCase{"Late", {{100, 480, 89, false}, {115, 480, 99, false}, {140, 480, 129, true}}},
                      // Three blocks at once: the second and third lie partly ahead of what is known,
                      // so the latency grows until a burst like it fits.
                      ScheduleCase{"Burst",
                                   {{100, 480, 89, false},
                                    {100, 480, 89, true},
                                    {100, 480, 89, true},
                                    {130, 480, 99, false},
                                    {130, 480, 109, false},
                                    {130, 480, 119, false}}},
                      // A server that asks for larger blocks than the device was opened with.
                      ScheduleCase{"LargerBlocks",
                                   {{100, 960, 89, false}, {120, 960, 99, true}, {140, 960, 119, false}}}),
    [](const auto& test) { return std::string(test.param.name); });

// A tone that sounds while the device runs dry goes on sounding in the block that
// catches up: the state seen last continues, so the mark has no gap.
TEST(SoundBlockClockSynthTest, ToneGoesOnThroughAnUnderrun) {
  pc::SoundBlockClock clock(rate_hz, block_frames, pc::AudioPacing::Device);
  pc::SpeakerSynth synth(rate_hz);
  synth.add_change(50 * ms_ns, {.sounding = true, .divisor = 1536});
  std::vector<std::int16_t> samples(block_frames);
  for (const std::uint64_t now_ms : {100, 110, 160}) {
    synth.render(samples, clock.next(now_ms * ms_ns, block_frames).start_ns);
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
