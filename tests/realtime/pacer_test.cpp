#include "hosts/realtime/pacer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "pc/pc.h"

namespace {

using pc::Operation;
using pc::Pacer;

constexpr std::uint64_t us_ns = 1000;
constexpr std::uint64_t ms_ns = 1000 * us_ns;

// A host on a fake clock: each charge comes after the host's own work, and the host
// sleeps for as long as the pacer asks, waking `wakes_late_ns` late.
struct FakeHost {
  Pacer pacer;
  std::uint64_t host_ns = 0;
  std::uint64_t wakes_late_ns = 0;
  int sleeps = 0;
  int rests = 0;

  void charge(Operation operation, std::uint64_t count, std::uint64_t host_work_ns = 0) {
    host_ns += host_work_ns;
    const Pacer::Pace pace = pacer.charge(operation, count, host_ns);
    if (pace.until_host_ns > host_ns) {
      host_ns = pace.until_host_ns + wakes_late_ns;
      ++sleeps;
    }
    if (pace.rest) ++rests;
  }
  std::uint64_t machine_ns() const { return pacer.machine_ns(); }
};

// One stretch of a program: `samples` of Tillamar's shape (eight port accesses and a
// busy delay), after the thread stood still for `stall_ns` (a frame, descheduled).
struct Stretch {
  std::uint64_t stall_ns = 0;
  int samples = 0;
};
constexpr std::uint64_t delay_steps = 428;
constexpr std::uint64_t sample_ns = 8 * us_ns + delay_steps * 250;

struct PaceCase {
  std::string name;
  std::uint64_t host_work_ns;  // before every charge
  std::uint64_t wakes_late_ns;
  std::vector<Stretch> stretches;
  std::uint64_t machine_ns;  // at the end
  std::uint64_t host_ns;
};

void PrintTo(const PaceCase& c, std::ostream* out) { *out << c.name; }

class PacerCases : public testing::TestWithParam<PaceCase> {};

TEST_P(PacerCases, MachineAndHostTimesAtTheEnd) {
  const PaceCase& c = GetParam();
  FakeHost host;
  host.wakes_late_ns = c.wakes_late_ns;
  for (const Stretch& stretch : c.stretches) {
    host.host_ns += stretch.stall_ns;
    for (int i = 0; i < stretch.samples; ++i) {
      host.charge(Operation::PortAccess, 8, c.host_work_ns);
      host.charge(Operation::DelayStep, delay_steps, c.host_work_ns);
    }
  }
  EXPECT_EQ(host.machine_ns(), c.machine_ns);
  EXPECT_EQ(host.host_ns, c.host_ns);
}

const PaceCase pace_cases[] = {
    {"OperationsFollowTheirCosts", 0, 0, {{0, 1000}}, 1000 * sample_ns, 1000 * sample_ns},
    // The host's work between two operations is part of their cost.
    {"HostWorkCountsTowardTheCost", 5 * us_ns, 0, {{0, 1000}}, 1000 * sample_ns, 1000 * sample_ns},
    // A thread that wakes late catches up with the operations that follow.
    {"WakingLateCostsNoTime", 0, 60 * us_ns, {{0, 1000}}, 1000 * sample_ns, 1000 * sample_ns + 60 * us_ns},
    // A frame drawn in the middle of a sweep: caught up, no time lost.
    {"FrameDrawnMidSweep", 1 * us_ns, 0, {{0, 500}, {3200 * us_ns, 500}}, 1000 * sample_ns, 1000 * sample_ns},
    {"ThreadDescheduledMidSweep", 1 * us_ns, 0, {{0, 500}, {40 * ms_ns, 500}}, 1000 * sample_ns, 1000 * sample_ns},
    // Stalled longer than the longest lag, the machine drops the rest and goes on that
    // far behind the host's clock.
    {"LongStallDropsTime",
     0,
     0,
     {{0, 100}, {80 * ms_ns, 1000}},
     80 * ms_ns + 1100 * sample_ns - Pacer::longest_lag_ns,
     80 * ms_ns + 1100 * sample_ns - Pacer::longest_lag_ns},
};

INSTANTIATE_TEST_SUITE_P(Pacer, PacerCases, testing::ValuesIn(pace_cases),
                         [](const testing::TestParamInfo<PaceCase>& param) { return param.param.name; });

TEST(Pacer, TheMachineNeverRunsAheadOfTheHostsClock) {
  FakeHost host;
  host.wakes_late_ns = 70 * us_ns;
  for (int i = 0; i < 2000; ++i) {
    host.charge(Operation::PortAccess, 1);
    ASSERT_LE(host.machine_ns(), host.host_ns);
  }
  // Each sleep wakes late by 70 µs, which about 70 operations catch up.
  EXPECT_LT(host.sleeps, 2000 / 50);
}

TEST(Pacer, TheMachinesTimeStartsWhereTheHostSays) {
  const Pacer pacer(300 * ms_ns);
  EXPECT_EQ(pacer.machine_ns(), 300 * ms_ns);
  // A first operation long after is one more stall.
  FakeHost host;
  host.host_ns = 300 * ms_ns;
  host.charge(Operation::PortAccess, 1);
  EXPECT_EQ(host.machine_ns(), 300 * ms_ns - Pacer::longest_lag_ns + us_ns);
}

TEST(Pacer, AWaitEndsWhenWokenOrAtItsOwnTimeWhenLate) {
  struct Case {
    const char* name;
    std::uint64_t at_ns;
    std::uint64_t woke_ns;
    std::uint64_t machine_ns;
  };
  const Case cases[] = {
      {"on time", 20 * ms_ns, 20 * ms_ns, 20 * ms_ns},
      {"late", 20 * ms_ns, 23 * ms_ns, 20 * ms_ns},
      {"woken by a key", 20 * ms_ns, 14 * ms_ns, 14 * ms_ns},
      {"far too late", 20 * ms_ns, 90 * ms_ns, 90 * ms_ns - Pacer::longest_lag_ns},
  };
  for (const Case& c : cases) {
    FakeHost host;
    host.host_ns = 10 * ms_ns;
    host.charge(Operation::PortAccess, 1);
    ASSERT_TRUE(host.pacer.wait_begins(c.at_ns)) << c.name;
    host.pacer.waited(c.at_ns, c.woke_ns);
    EXPECT_EQ(host.pacer.machine_ns(), c.machine_ns) << c.name;
  }
}

TEST(Pacer, NothingToWaitForWhereTheLastOperationEnds) {
  FakeHost host{.pacer = Pacer(10 * ms_ns), .host_ns = 10 * ms_ns};
  host.charge(Operation::DelayStep, 4000);
  EXPECT_FALSE(host.pacer.wait_begins(11 * ms_ns));
  EXPECT_TRUE(host.pacer.wait_begins(11 * ms_ns + 1));
}

TEST(Pacer, SixteenClockReadsOrKeyPollsInARowAreARest) {
  FakeHost host;
  for (int i = 0; i < 15; ++i) host.charge(Operation::ClockRead, 1);
  host.charge(Operation::PortAccess, 1);
  for (int i = 0; i < 15; ++i) host.charge(Operation::KeyPoll, 1);
  EXPECT_EQ(host.rests, 0);
  host.charge(Operation::ClockRead, 1);
  EXPECT_EQ(host.rests, 1);
  for (int i = 0; i < 15; ++i) host.charge(Operation::ClockRead, 1);
  host.pacer.halted();
  host.charge(Operation::ClockRead, 1);
  EXPECT_EQ(host.rests, 1);
}

// The PC over a paced host on a fake clock, its program held up by a frame of 7 ms
// while ticks fall due every 2 ms.
class PacedHost final : public pc::Host {
 public:
  FakeHost clock;
  std::uint64_t now_ns() override { return clock.machine_ns(); }
  void charge(Operation operation, std::uint64_t count) override { clock.charge(operation, count, 200); }
  void poll_input(pc::Pc&) override {}
  bool hand_key_down(std::uint64_t) override { return false; }
  void speaker_changed(std::uint64_t, pc::SpeakerState) override {}
  std::uint8_t microphone_sample(std::uint64_t) override { return 128; }
  bool has_sound_card() const override { return false; }
  void reply_wanted(pc::Pc&) override {}
  void text_output(std::string_view) override {}
  void present(const pc::Screen&) override {}
};

TEST(Pacer, TicksHeldUpByAFrameComeOneByOneAtTheirTimeWithTheProgramsStepsBetween) {
  PacedHost host;
  pc::Pc machine(host, {});
  // Timer channel 0 at the recorders' rate, about 500 ticks a second.
  machine.port_out(pc::port::pit_mode, 0x36);
  machine.port_out(pc::port::pit_channel_0, 2386 & 0xFF);
  machine.port_out(pc::port::pit_channel_0, 2386 >> 8);
  std::vector<std::uint64_t> tick_ns;
  std::vector<int> steps_before_tick;
  int steps = 0;
  machine.set_timer_tick_handler([&] {
    tick_ns.push_back(machine.now_ns());
    steps_before_tick.push_back(steps);
    steps = 0;
  });
  const std::uint64_t start_ns = machine.now_ns();
  for (int i = 0; i < 20000; ++i) {
    if (i == 5000) host.clock.host_ns += 7 * ms_ns;
    machine.port_in(pc::port::game_port);
    ++steps;
  }
  const std::uint64_t tick_period_ns = 2386ULL * 1'000'000'000 / pc::pit_input_hz;
  ASSERT_GE(tick_ns.size(), 9u);
  for (std::size_t i = 1; i < tick_ns.size(); ++i) {
    EXPECT_NEAR(static_cast<double>(tick_ns[i] - tick_ns[i - 1]), static_cast<double>(tick_period_ns), 1.0) << i;
    EXPECT_GT(steps_before_tick[i], 100) << i;
  }
  // The frame cost the program nothing: 20000 port reads take their 20 ms.
  EXPECT_EQ(machine.now_ns() - start_ns, 20000 * us_ns);
}

}  // namespace
