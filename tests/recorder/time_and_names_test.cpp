/*
 * Checks the recorder's plain arithmetic and naming without a machine or disk: fast clock readings
 * made continuous, a time of day worked out from a start and an elapsed time, and temporary names
 * built from the target's. Only the clock readings share state, carried from call to call in one
 * ClockUnwrap.
 */
#include <gtest/gtest.h>

#include "recorder/fast_clock.h"
#include "recorder/temporary_file.h"
#include "recorder/time_of_day.h"

namespace recorder {
namespace {

TEST(FastClockTest, DivisorAndScale) {
  EXPECT_EQ(fastDivisor, 2386);
  EXPECT_EQ(fastClockScale, 2386.0f / 65536.0f);
}

TEST(FastClockTest, ReadingsCarryOnPastTheCountersMidnight) {
  ClockUnwrap unwrap;
  EXPECT_EQ(unwrappedSeconds(unwrap, 3145.0f), 3145.0f);
  // 1573040 ticks of 2386 / 1193180 s make 3145.6 s.
  EXPECT_NEAR(unwrappedSeconds(unwrap, 0.5f), 3146.1f, 0.01f);
  // Larger than the reading before, so no second midnight is added: 3145.6 + 1.5 = 3147.1.
  EXPECT_NEAR(unwrappedSeconds(unwrap, 1.5f), 3147.1f, 0.01f);
}

TEST(TimeOfDayTest, RepairedClock) {
  struct Case {
    const char* start;
    float minutes;
    float seconds;
    const char* text;
    bool nextDay;
  };
  // In the first case 30 + 45.5 s leaves 15.5 and carries a minute, which takes 23:59 to 0:0 of
  // the next day.
  const Case cases[] = {
      {"23:59:30", 0, 45.5f, "0:0:15.5", true},
      {"09:04:47", 0, 25.5f, "9:5:12.5", false},
      {"10:00:00", 2, 3, "10:2:3", false},
      {"10:50:00", 75, 30, "12:5:30", false},  // more than an hour carries whole
      // 0.0979... s after the carry: never an exponent form that would set 9 s.
      {"10:00:31", 0, 29.0979852676391602f, "10:1:0", false},
  };
  for (const Case& c : cases) {
    const RepairedClock repaired = repairedClock(c.start, c.minutes, c.seconds);
    EXPECT_EQ(repaired.timeText, c.text) << c.start;
    EXPECT_EQ(repaired.nextDay, c.nextDay) << c.start;
  }
}

// Attempt 0 puts no number in the name, and the folder part keeps the separator it was typed with.
TEST(RecordingSaveTest, TemporaryFileIsInTheTargetsFolder) {
  EXPECT_EQ(temporaryNameFor("AM-REC.DAT", 0), "FLSAVE.$$$");
  EXPECT_EQ(temporaryNameFor("SUB\\IM-1.DAT", 1), "SUB\\FLSAVE1.$$$");
  EXPECT_EQ(temporaryNameFor("a/b/x.dat", lastTemporaryAttempt), "a/b/FLSAVE99.$$$");
}

}  // namespace
}  // namespace recorder
