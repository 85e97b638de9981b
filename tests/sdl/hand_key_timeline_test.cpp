#include "hosts/keys/hand_key_timeline.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

#include "hosts/sdl/source_clock.h"

namespace fistlab_test {
namespace {

using pc::HandKeyTimeline;
using pc::KeyState;

// A report that arrives late, after another source's later change, still takes its
// place in time; the key is down while any source holds it.
TEST(HandKeyTimelineTest, LateReportsTakeTheirPlaceInTime) {
  HandKeyTimeline timeline;
  const auto space = timeline.add_source();
  const auto serial = timeline.add_source();
  timeline.set(serial, KeyState::Down, 5'000'000);
  timeline.set(serial, KeyState::Up, 9'000'000);
  timeline.set(space, KeyState::Down, 2'000'000);  // arrives last, happened first
  timeline.set(space, KeyState::Up, 7'000'000);
  const std::vector<std::pair<std::uint64_t, bool>> expected{
      {1'000'000, false}, {2'000'000, true}, {6'000'000, true}, {8'000'000, true}, {9'000'000, false}};
  for (const auto& [at_ns, down] : expected) EXPECT_EQ(timeline.down_at(at_ns), down) << at_ns;
}

// A source's own changes keep their order even when its clock steps back.
TEST(HandKeyTimelineTest, OneSourceKeepsItsOrder) {
  HandKeyTimeline timeline;
  const auto source = timeline.add_source();
  timeline.set(source, KeyState::Down, 4'000'000);
  timeline.set(source, KeyState::Up, 3'000'000);
  EXPECT_FALSE(timeline.down_at(4'000'000));
  timeline.set(source, KeyState::Down, 5'000'000);
  EXPECT_TRUE(timeline.down_at(5'000'000));
}

// Old history is forgotten without losing the state it led to.
TEST(HandKeyTimelineTest, ForgottenHistoryKeepsTheState) {
  HandKeyTimeline timeline;
  const auto source = timeline.add_source();
  timeline.set(source, KeyState::Down, 1'000);
  EXPECT_TRUE(timeline.down_at(10'000'000'000));
  EXPECT_TRUE(timeline.down_at(10'000'000'001));
}

TEST(HandKeyTimelineTest, SourcesReportFromThreadsOfTheirOwn) {
  HandKeyTimeline timeline;
  std::vector<std::thread> sources;
  for (int s = 0; s < 4; ++s) {
    sources.emplace_back([&timeline, id = timeline.add_source(), s] {
      for (std::uint64_t i = 0; i < 1000; ++i) {
        timeline.set(id, i % 2 == 0 ? KeyState::Down : KeyState::Up, i * 1000 + static_cast<std::uint64_t>(s));
      }
    });
  }
  for (std::thread& source : sources) source.join();
  EXPECT_FALSE(timeline.down_at(1'000'000'000));
}

// The X server's milliseconds on the machine clock: the quickest delivery sets the
// offset, a delivery held up by the program keeps the time it happened.
TEST(SourceClockTest, HeldUpDeliveriesKeepTheirTime) {
  pc::SourceClock clock(1'000'000);
  const std::uint64_t offset_ns = 500'000'000;  // the source's zero on the machine clock
  EXPECT_EQ(clock.machine_ns(100, offset_ns + 100'400'000), offset_ns + 100'400'000);
  EXPECT_EQ(clock.machine_ns(110, offset_ns + 110'100'000), offset_ns + 110'100'000);  // quicker
  // Held up 25 ms by a frame being drawn: mapped to when it happened (the drift
  // allowance moves it by microseconds).
  EXPECT_NEAR(static_cast<double>(clock.machine_ns(120, offset_ns + 145'000'000)), offset_ns + 120'100'000.0, 20'000);
  // Never later than its arrival.
  EXPECT_LE(clock.machine_ns(130, offset_ns + 130'050'000), offset_ns + 130'050'000);
}

TEST(SourceClockTest, FollowsASlowerSourceClock) {
  pc::SourceClock clock(1'000'000);
  // The source runs 100 ppm slow: its deliveries seem to take ever longer.
  std::uint64_t last_ns = 0;
  for (std::uint64_t ms = 0; ms <= 60'000; ms += 10) {
    const std::uint64_t received_ns = ms * 1'000'100 + 200'000;
    last_ns = clock.machine_ns(ms, received_ns);
    EXPECT_LE(last_ns, received_ns);
  }
  EXPECT_GT(last_ns + 1'000'000, 60'000ULL * 1'000'100 + 200'000) << "within a millisecond after a minute";
}

// A capture device's samples counted as its clock: one held-up delivery keeps the
// samples' times, a device that lost 60 ms of samples is placed again after a second.
TEST(SourceClockTest, ACaptureThatLostSamplesIsPlacedAgain) {
  constexpr double frame_ns = 1e9 / 48000;
  pc::SourceClock clock(frame_ns);
  const auto deliver = [&](std::uint64_t frames, double received_ms) {
    clock.delivered(frames, static_cast<std::uint64_t>(received_ms * 1e6));
  };
  for (std::uint64_t block = 1; block <= 100; ++block) deliver(block * 480, 10.0 * static_cast<double>(block) + 3);
  deliver(101 * 480, 1010 + 3 + 80);  // held up 80 ms
  EXPECT_NEAR(clock.placed_ns(0), 3e6, 0.1e6);
  // From 1.1 s on every block comes 60 ms later than its count says.
  for (std::uint64_t block = 102; block <= 300; ++block) deliver(block * 480, 10.0 * static_cast<double>(block) + 63);
  EXPECT_NEAR(clock.placed_ns(0), 63e6, 0.1e6);
}

TEST(SourceClockTest, UnwrapsA32BitTime) {
  pc::UnwrappedTime unwrap;
  EXPECT_EQ(unwrap(0xFFFF'FFF0u), 0xFFFF'FFF0ULL);
  EXPECT_EQ(unwrap(0x10u), 0x1'0000'0010ULL);
  EXPECT_EQ(unwrap(0x08u), 0x1'0000'0008ULL) << "a step back is not a wrap";
}

}  // namespace
}  // namespace fistlab_test
