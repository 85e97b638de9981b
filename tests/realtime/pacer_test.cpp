#include "hosts/realtime/pacer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace {

using pc::Operation;
using pc::Pacer;

constexpr std::uint64_t us_ns = 1000;
constexpr std::uint64_t ms_ns = 1000 * us_ns;

// A host on a fake clock: each operation begins after the host's own work, and the
// host waits for as long as the pacer asks.
struct FakeHost {
  Pacer pacer;
  std::uint64_t host_ns = 0;
  std::uint64_t next_tick_ns = 1000 * ms_ns;
  int rests = 0;

  void run(Operation operation, int count, std::uint64_t host_work_ns = 0) {
    for (int i = 0; i < count; ++i) {
      host_ns += host_work_ns;
      const Pacer::Pace pace = pacer.charge(operation, host_ns, next_tick_ns);
      host_ns = std::max(host_ns, pace.until_host_ns);
      if (pace.rest) ++rests;
    }
  }
  std::uint64_t machine_ns() const { return pacer.machine_ns(host_ns); }
};

// One stretch of a program: `count` operations, each after `host_work_ns` of the
// host's own, after a stall of the thread of `stall_ns`.
struct Stretch {
  std::uint64_t stall_ns = 0;
  Operation operation = Operation::PortAccess;
  int count = 0;
  std::uint64_t host_work_ns = 0;
};

struct PaceCase {
  std::string name;
  std::uint64_t next_tick_ns;
  std::vector<Stretch> stretches;
  std::uint64_t machine_ns;  // at the end
  std::uint64_t host_ns;
};

void PrintTo(const PaceCase& c, std::ostream* out) { *out << c.name; }

class PacerCases : public testing::TestWithParam<PaceCase> {};

TEST_P(PacerCases, MachineAndHostTimesAtTheEnd) {
  const PaceCase& c = GetParam();
  FakeHost host;
  host.next_tick_ns = c.next_tick_ns;
  for (const Stretch& stretch : c.stretches) {
    host.host_ns += stretch.stall_ns;
    host.run(stretch.operation, stretch.count, stretch.host_work_ns);
  }
  EXPECT_EQ(host.machine_ns(), c.machine_ns);
  EXPECT_EQ(host.host_ns, c.host_ns);
}

const PaceCase pace_cases[] = {
    {"OperationsFollowTheirCosts", 1000 * ms_ns, {{0, Operation::PortAccess, 100, 0}}, 100 * us_ns, 100 * us_ns},
    {"HostWorkCountsTowardTheCost", 1000 * ms_ns, {{0, Operation::PortAccess, 100, 300}}, 100 * us_ns, 100 * us_ns},
    {"DelayStepsAtAQuarterMicrosecond", 1000 * ms_ns, {{0, Operation::DelayStep, 400, 0}}, 100 * us_ns, 100 * us_ns},
    // A stall beyond the slack restarts the schedule from the host's clock.
    {"StallWithoutTickRestartsTheSchedule",
     1000 * ms_ns,
     {{0, Operation::PortAccess, 10, 0}, {3 * ms_ns, Operation::PortAccess, 10, 0}},
     3020 * us_ns,
     3020 * us_ns},
    // A tick that came due in the stall is met at its own time, the machine behind.
    {"TickDueInAStallIsMetAtItsTime",
     2 * ms_ns,
     {{0, Operation::PortAccess, 10, 0}, {3 * ms_ns, Operation::PortAccess, 10, 0}},
     2010 * us_ns,
     3020 * us_ns},
    // No further behind than the longest lag.
    {"LagIsBounded",
     2 * ms_ns,
     {{0, Operation::PortAccess, 10, 0}, {80 * ms_ns, Operation::PortAccess, 10, 0}},
     80010 * us_ns - Pacer::longest_lag_ns + 10 * us_ns,
     80020 * us_ns},
};

INSTANTIATE_TEST_SUITE_P(Pacer, PacerCases, testing::ValuesIn(pace_cases),
                         [](const testing::TestParamInfo<PaceCase>& param) { return param.param.name; });

TEST(Pacer, WaitEndsAtTheTimeWaitedForWhenItEndsLate) {
  FakeHost host;
  host.run(Operation::PortAccess, 10);
  ASSERT_TRUE(host.pacer.wait_begins(2 * ms_ns));
  host.pacer.waited(2 * ms_ns, 5 * ms_ns);
  host.host_ns = 5 * ms_ns;
  EXPECT_EQ(host.machine_ns(), 2 * ms_ns);
  // Nothing to wait for where the last operation ends already.
  EXPECT_FALSE(host.pacer.wait_begins(2 * ms_ns));
}

TEST(Pacer, SixteenClockReadsOrKeyPollsInARowAreARest) {
  FakeHost host;
  host.run(Operation::ClockRead, 15);
  host.run(Operation::PortAccess, 1);
  host.run(Operation::KeyPoll, 15);
  EXPECT_EQ(host.rests, 0);
  host.run(Operation::ClockRead, 1);
  EXPECT_EQ(host.rests, 1);
  host.pacer.halted();
  host.run(Operation::ClockRead, 15);
  EXPECT_EQ(host.rests, 1);
}

}  // namespace
