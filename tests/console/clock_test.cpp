/*
 * Checks the console's clock, wait, beep and port calls on a scripted machine. Each test builds
 * its own ConsoleRig, sets the machine's tick count or moves the host's time_ns, calls the console
 * and compares the result with the machine's state or the host's speaker log. The time of day is
 * kept as ticks since midnight, about 18.2 a second, so expected values are worked out in ticks.
 * The last test goes through console.restore(), whose calls still act once a break is pending.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "console/console_error.h"
#include "pc/ports.h"
#include "pc/tick_clock.h"
#include "tests/console/console_rig.h"

namespace console::testing {
namespace {

// Rounded down from about 54925493.2, so adding exactly this many nanoseconds falls just short of
// a tick. That is why the first test adds one more.
constexpr std::uint64_t tick_ns = 54925493;  // 65536 / 1193180 s

TEST(Clock, SecondsSinceMidnightStepInWholeTicks) {
  ConsoleRig rig;
  rig.machine.set_tick_count(1000);
  const float first = rig.console.seconds_since_midnight();
  EXPECT_EQ(rig.console.seconds_since_midnight(), first);
  EXPECT_FLOAT_EQ(first, 1000 * 65536.0f / 1193180.0f);
  rig.host.time_ns += tick_ns + 1;
  EXPECT_FLOAT_EQ(rig.console.seconds_since_midnight(), 1001 * 65536.0f / 1193180.0f);
}

TEST(Clock, TimeTextRoundsToTheNearestSecond) {
  struct Case {
    std::uint32_t ticks;
    const char* text;
  };
  // The seconds are rounded, not cut off: 9 ticks are 0.49 s and show 0, 10 ticks are 0.55 s and
  // show 1. Rounding up at the end of the day has to give 00:00:00, not 24:00:00.
  const Case cases[] = {
      {0, "00:00:00"},       {9, "00:00:00"},  // 0.49 s
      {10, "00:00:01"},                        // 0.55 s
      {65543, "01:00:00"},                     // 3599.98 s
      {1573039, "00:00:00"},                   // the last tick before midnight, 23:59:59.99
      {1573030, "23:59:59"},                   // 23:59:59.44
  };
  for (const Case& c : cases) {
    ConsoleRig rig;
    rig.machine.set_tick_count(c.ticks);
    EXPECT_EQ(rig.console.time_text(), c.text) << c.ticks;
  }
}

TEST(Clock, SetTimeTextSetsTheMachineClock) {
  struct Case {
    const char* text;
    const char* shown;  // time_text afterwards; nullptr for error 5
  };
  // Fields left out count as zero, extra digits and text after the seconds are ignored, and each
  // field has its own upper limit. The twenty-digit number does not fit in 64 bits and must be
  // refused rather than wrapped to a valid hour.
  const Case cases[] = {
      {"00:00:01", "00:00:01"},
      {"7", "07:00:00"},
      {"7:5", "07:05:00"},
      {"23:59:59", "23:59:59"},
      {"1:2:3.45", "01:02:03"},
      {"12:30:15 pm", "12:30:15"},
      {"007:08:09", "07:08:09"},
      {"24:00:00", nullptr},
      {"12:60", nullptr},
      {"12:00:60", nullptr},
      {"", nullptr},
      {"noon", nullptr},
      {"99999999999999999999", nullptr},
  };
  for (const Case& c : cases) {
    ConsoleRig rig;
    // A count that no failing case would set by itself, so finding 5 afterwards shows that a
    // refused text left the clock alone.
    rig.machine.set_tick_count(5);
    const int error = error_number([&] { rig.console.set_time_text(c.text); });
    if (c.shown) {
      EXPECT_EQ(error, 0) << c.text;
      EXPECT_EQ(rig.console.time_text(), c.shown) << c.text;
    } else {
      EXPECT_EQ(error, error::argument_out_of_range) << c.text;
      EXPECT_EQ(rig.machine.tick_count(), 5u) << c.text;
    }
  }
}

TEST(Clock, WaitSecondsEndsAcrossMidnight) {
  ConsoleRig rig;
  rig.host.cost_ns = 1000000;
  // The count starts again at 0 at midnight, 5 ticks from here. A wait for a fixed later count
  // would never see it reached; 18 ticks on from here the count is 13.
  rig.machine.set_tick_count(pc::ticks_per_day - 5);
  rig.console.wait_seconds(1);
  const std::uint32_t ticks = rig.machine.tick_count();
  EXPECT_GE(ticks, 13u);  // 18 or 19 ticks later, past midnight
  EXPECT_LE(ticks, 15u);
}

TEST(Clock, BeepSoundsChannel2ForEightTicksAndPutsTheSpeakerBack) {
  ConsoleRig rig;
  // Sets a bit outside the two low ones that sound the speaker. The mask 0xFC at the end checks
  // that beep put it back.
  rig.console.port_out(pc::port::speaker_gate, 0x40);
  const std::uint64_t start_ns = rig.host.time_ns;
  rig.console.beep();
  const auto& log = rig.host.speaker_log;
  const auto on = std::find_if(log.begin(), log.end(), [](const auto& entry) { return entry.second.sounding; });
  ASSERT_NE(on, log.end());
  // Exactly one entry follows the first sounding one, so the log holds one switch on and one
  // switch off with no retuning between.
  ASSERT_EQ(std::next(on), std::prev(log.end()));
  const auto [on_ns, on_state] = *on;
  const auto [off_ns, off_state] = log.back();
  EXPECT_EQ(on_state.divisor, 1492u);
  EXPECT_FALSE(off_state.sounding);
  // The beep can start part way through a tick, so eight counted ticks last between seven and
  // eight whole ones, with some room left at the upper end.
  EXPECT_GT(off_ns - on_ns, 7 * tick_ns);
  EXPECT_LE(off_ns - start_ns, 9 * tick_ns);
  EXPECT_EQ(rig.console.port_in(pc::port::speaker_gate) & 0xFC, 0x40);
}

TEST(Ports, NumbersOutsideTheIoSpaceAreErrors) {
  ConsoleRig rig;
  // A port in range with nothing to answer reads as all bits set; 0x10000 is the first number past
  // the 16-bit port range.
  EXPECT_EQ(rig.console.port_in(0x300), 0xFF);
  EXPECT_EQ(error_number([&] { rig.console.port_in(0x10000); }), error::argument_out_of_range);
  EXPECT_EQ(error_number([&] { rig.console.port_out(-1, 0); }), error::argument_out_of_range);
}

// The clean-up of a program that a break ends runs while the break is pending: the
// restore calls still reach the machine where every other call ends the program.
TEST(Ports, RestoreCallsWorkWhileABreakIsPending) {
  ConsoleRig rig;
  int ticks = 0;
  rig.console.on_timer_tick([&] { ++ticks; });
  rig.machine.request_break();
  EXPECT_THROW(rig.console.port_out(pc::port::speaker_gate, 0x03), ProgramEnd);

  MachineRestore& restore = rig.console.restore();
  restore.port_out(pc::port::speaker_gate, 0x03);
  EXPECT_TRUE(rig.machine.speaker().sounding);
  restore.port_out(pc::port::speaker_gate, 0x00);
  EXPECT_FALSE(rig.machine.speaker().sounding);
  EXPECT_EQ(restore.port_in(pc::port::speaker_gate) & 0x03, 0);

  // Whole seconds, carried over midnight.
  restore.set_time_of_day(86400 + 3723.9);
  EXPECT_EQ(rig.machine.tick_count(), pc::ticks_for_seconds_since_midnight(3723));

  restore.remove_timer_tick();
  const int ticks_before = ticks;
  // One second is about 18 ticks, which the hook would have counted at the next charge had it
  // still been installed.
  rig.host.time_ns += 1000000000;
  rig.machine.charge(pc::Operation::ClockRead);
  EXPECT_EQ(ticks, ticks_before);
}

}  // namespace
}  // namespace console::testing
